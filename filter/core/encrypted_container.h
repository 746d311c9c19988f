// A package that has a password lies in a compound file. The cryptography is the host's.
// Every failure is thrown.
#pragma once

#include "sdk/filter_medium.h"

class IKFilterEventNotify;

namespace xlsb {

class TempFileList;

/// The stream in which a storage holds a package that is not encrypted.
inline constexpr WStrView kPackageStream = u"package";

bool IsEncryptedContainer(const IStorage& storage);

/// The medium's compound file when that is an encrypted container, else null.
ComPtr<IStorage> FindEncryptedContainer(FilterMedium& medium);

/// Removes what makes `storage` an encrypted container.
void RemoveEncryptedPackage(IStorage& storage);

void DecryptPackageToStream(IStorage& container, IKFilterEventNotify* notify, IStream& target);

/// Returns the path of the plain package, a new file of `files`.
WStr DecryptPackageToTempFile(IStorage& container, IKFilterEventNotify* notify,
                              TempFileList& files);

/// A new container with the package `plain`, encrypted with the sink's password.
ComPtr<IStorage> EncryptPackage(IStream& plain, IKFilterEventNotify* notify);

/// Puts that container in the place of the file `path`, which a failure leaves untouched.
void EncryptPackageToFile(IStream& plain, IKFilterEventNotify* notify, WStrView path);

}  // namespace xlsb
