/*
 * Recognises, unpacks and builds the compound files that hold encrypted packages. A medium is
 * first opened as a storage and checked for the marks of encryption; decryption then goes to a
 * stream or a temporary file, and encryption to a new container.
 */
#include "filter/core/encrypted_container.h"

#include "filter/core/temp_files.h"
#include "platform/file.h"
#include "sdk/crypto.h"
#include "sdk/settings.h"

namespace xlsb {
namespace {

ComPtr<IStorage> OpenPackageStorage(FilterMedium& medium) {
  switch (medium.kind) {
    case MediumKind::Path: return StgOpenStorage(medium.path);
    case MediumKind::Storage: return medium.storage;
    case MediumKind::Stream:
      if (!medium.stream || !KSecurityEventHelper::IsProcessSecurityDocument()) return nullptr;
      // Kept in the medium, so that a later call uses the same storage again.
      if (!medium.storage) medium.storage = StgOpenStorageOnStream(*medium.stream);
      return medium.storage;
    default: return nullptr;
  }
}

bool WantsIncreasedSafety() {
  // Only a value of exactly 1 turns this on; the default of -1 leaves it off.
  return _zof_RegQueryValueI(RegistryRoot::Application, u"Security", u"IncreasedSafetyCrypto",
                             -1) == 1;
}

}  // namespace

bool IsEncryptedContainer(const IStorage& storage) {
  // The data spaces storage is enough by itself; without it, both streams have to be there.
  return storage.OpenStorage(kDataSpacesName) ||
         (storage.OpenStream(kEncryptedPackageName) && storage.OpenStream(kEncryptionInfoName));
}

ComPtr<IStorage> FindEncryptedContainer(FilterMedium& medium) {
  const auto storage = OpenPackageStorage(medium);
  return storage && IsEncryptedContainer(*storage) ? storage : nullptr;
}

void RemoveEncryptedPackage(IStorage& storage) {
  for (const auto name : {kDataSpacesName, kEncryptedPackageName, kEncryptionInfoName}) {
    storage.DestroyElement(name);
  }
}

void DecryptPackageToStream(IStorage& container, IKFilterEventNotify* notify, IStream& target) {
  ThrowIfFailed(DecryptStorage_OOXML(container, notify, target, DefaultWorkbookPassword()));
  ThrowIfFailed(target.Commit());
}

WStr DecryptPackageToTempFile(IStorage& container, IKFilterEventNotify* notify,
                              TempFileList& files) {
  auto path = files.MakeTempFile();
  // The stream is a temporary that ends with this statement, before the path is returned.
  DecryptPackageToStream(container, notify, *OpenFileStream(path, FileMode::Update));
  return path;
}

ComPtr<IStorage> EncryptPackage(IStream& plain, IKFilterEventNotify* notify) {
  auto container = StgCreateDocfile();
  ThrowIfFailed(EncryptStream_OOXML(plain, notify, *container, WantsIncreasedSafety()));
  return container;
}

void EncryptPackageToFile(IStream& plain, IKFilterEventNotify* notify, WStrView path) {
  // Encryption is finished before the staged file exists, so its failure cannot touch `path`.
  // Replace comes last, once the container is fully written.
  const auto container = EncryptPackage(plain, notify);
  StagedFile file(path);
  WriteCompoundFile(*container, file.Stream());
  file.Replace();
}

}  // namespace xlsb
