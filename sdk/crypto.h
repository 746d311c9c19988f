// Encrypted packages. All cryptography is the host's.
#pragma once

#include "platform/storage.h"
#include "sdk/host_api.h"

class IKFilterEventNotify;

/// The elements of a compound file that holds an encrypted package.
inline constexpr WStrView kEncryptionInfoName = u"EncryptionInfo";
inline constexpr WStrView kEncryptedPackageName = u"EncryptedPackage";
inline constexpr WStrView kDataSpacesName = u"\u0006DataSpaces";

/// Tries passwords on the file that is being opened, while FilterEvent::Password lasts.
class HOST_API IPasswordVerifier : public Interface {
 public:
  virtual bool Verify(WStrView password) = 0;
};

/// Writes the plain package at the position of `target`. Tries `defaultPassword`, then asks
/// `notify` for one (FilterEvent::Password) and tells it the one that fits.
///
/// Fails with kPasswordRequired, kWrongPassword, kUnsupportedEncryption, kDamagedEncryption,
/// kLimitExceeded, or the sink's own failure.
[[nodiscard]] HOST_API HRESULT DecryptStorage_OOXML(IStorage& storage, IKFilterEventNotify* notify,
                                                    IStream& target, WStrView defaultPassword);

/// Whether the sink has a password for the save. Throws when it fails to say.
HOST_API bool ExistEncryptionInfo(IKFilterEventNotify* notify);

/// Encrypts `plain`, from its start, with the sink's password, and replaces the three elements of
/// `target`. Increased safety makes the password slower to guess. On failure `target` is unchanged.
[[nodiscard]] HOST_API HRESULT EncryptStream_OOXML(IStream& plain, IKFilterEventNotify* notify,
                                                   IStorage& target, bool increasedSafety);

/// The same, as a compound file that takes the place of all that `target` holds.
[[nodiscard]] HOST_API HRESULT EncryptStreamOOXML(IStream& plain, IKFilterEventNotify* notify,
                                                  IStream& target, bool increasedSafety);
