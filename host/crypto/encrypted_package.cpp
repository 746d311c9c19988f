/*
 * Opens and writes password-protected OOXML containers, with the event sink supplying passwords.
 * Decryption picks a Decryptor by the version in the encryption information, unlocks it with the
 * default password or the sink's answer, and only then reads the package stream. Encryption asks
 * the sink first, encrypts the whole stream in memory and then fills the container. The entry
 * points that return an HRESULT run their work in ResultOf, so the helpers report failure by
 * throwing.
 */
#include <optional>

#include "host/crypto/agile_encryption.h"
#include "host/crypto/data_spaces.h"
#include "host/crypto/primitives.h"
#include "host/crypto/standard_encryption.h"
#include "platform/byte_cursor.h"
#include "sdk/crypto.h"
#include "sdk/event_notify.h"
#include "sdk/results.h"

namespace {

// The count is stored in each file, so a change here affects only files written later.
constexpr u32 kSpinCount = 100'000;
constexpr u32 kIncreasedSpinCount = 1'000'000;

// Order and widths match the first 8 bytes of the encryption information, because
// EncryptStream_OOXML writes the struct as raw bytes.
struct InfoHeader {
  u16 majorVersion;
  u16 minorVersion;
  u32 flags;
};

constexpr InfoHeader kAgileHeader{4, 4, 0x40};
constexpr u16 kStandardMinorVersion = 2;

// A container without these streams is protected by other means, such as rights management.
Bytes ReadElement(IStorage& storage, WStrView name) {
  const auto stream = storage.OpenStream(name);
  if (!stream) Throw(kUnsupportedEncryption);
  return ReadAll(*stream);
}

std::unique_ptr<host::Decryptor> MakeDecryptor(ByteView info) {
  ByteCursor fields(info);
  // Braces guarantee evaluation from left to right, so the three reads follow the order of the
  // stream.
  const InfoHeader header{fields.U16(), fields.U16(), fields.U32()};
  if (fields.Overran()) Throw(kDamagedEncryption);
  switch (header.minorVersion) {
    case kAgileHeader.minorVersion: return host::MakeAgileDecryptor(fields.Rest());
    case kStandardMinorVersion: return host::MakeStandardDecryptor(fields.Rest());
    default: Throw(kUnsupportedEncryption);
  }
}

/// None when the sink has no answer. Its failure is thrown, lest that pass for "save it plain".
std::optional<WStr> AskForPassword(IKFilterEventNotify* notify, FilterEvent question,
                                   VARIANT answer = {}) {
  const auto result = notify ? notify->FireEvent(question, 0, &answer) : S_FALSE;
  ThrowIfFailed(result);
  // S_OK alone is not enough: the sink may have left the verifier in `answer`, which is not text.
  const auto* password = std::get_if<WStr>(&answer);
  return result == S_OK && password ? std::optional(*password) : std::nullopt;
}

/// A check is slow by design, so the password that has just passed one is not checked again.
class PasswordVerifier final : public IPasswordVerifier {
 public:
  explicit PasswordVerifier(host::Decryptor& decryptor) : decryptor_(decryptor) {}

  bool Verify(WStrView password) override {
    if (accepted_ == password) return true;
    // Cleared first, so that a failed or throwing Unlock leaves no accepted password behind.
    accepted_.reset();
    if (decryptor_.Unlock(password)) accepted_ = password;
    return accepted_.has_value();
  }

 private:
  host::Decryptor& decryptor_;
  std::optional<WStr> accepted_;
};

/// Returns the password that fits.
WStr Unlock(host::Decryptor& decryptor, IKFilterEventNotify* notify, WStrView defaultPassword) {
  // Tried first, so a file under the default password opens without a question.
  if (decryptor.Unlock(defaultPassword)) return WStr(defaultPassword);
  PasswordVerifier verifier(decryptor);
  const auto password =
      AskForPassword(notify, FilterEvent::Password, static_cast<Interface*>(&verifier));
  if (!password) Throw(kPasswordRequired);
  // The sink need not have used the verifier. This call makes sure that the decryptor is unlocked,
  // and costs only a comparison if the sink has just verified the same password.
  if (!verifier.Verify(*password)) Throw(kWrongPassword);
  return *password;
}

}  // namespace

HRESULT DecryptStorage_OOXML(IStorage& storage, IKFilterEventNotify* notify, IStream& target,
                             WStrView defaultPassword) {
  return ResultOf([&] {
    const auto decryptor = MakeDecryptor(ReadElement(storage, kEncryptionInfoName));
    VARIANT password = Unlock(*decryptor, notify, defaultPassword);
    decryptor->Decrypt(ReadElement(storage, kEncryptedPackageName), target);
    // A sink that will never save the book may refuse to hear of it.
    if (notify) notify->FireEvent(FilterEvent::PasswordAccepted, 0, &password);
  });
}

bool ExistEncryptionInfo(IKFilterEventNotify* notify) {
  return AskForPassword(notify, FilterEvent::QuerySavePassword).has_value();
}

HRESULT EncryptStream_OOXML(IStream& plain, IKFilterEventNotify* notify, IStorage& target,
                            bool increasedSafety) {
  return ResultOf([&] {
    const auto password = AskForPassword(notify, FilterEvent::QuerySavePassword);
    if (!password) Throw(kPasswordRequired);
    const auto encrypted =
        host::AgileEncrypt(plain, *password, increasedSafety ? kIncreasedSpinCount : kSpinCount);

    host::WriteDataSpaces(target);
    const auto info = target.CreateStream(kEncryptionInfoName);
    WriteAll(*info, host::BytesOfValue(kAgileHeader));
    WriteAll(*info, encrypted.info);
    WriteAll(*target.CreateStream(kEncryptedPackageName), encrypted.package);
  });
}

HRESULT EncryptStreamOOXML(IStream& plain, IKFilterEventNotify* notify, IStream& target,
                           bool increasedSafety) {
  return ResultOf([&] {
    // Built apart from `target`, so a missing password or a failed encryption leaves that stream
    // as it was.
    const auto container = StgCreateDocfile();
    ThrowIfFailed(EncryptStream_OOXML(plain, notify, *container, increasedSafety));
    ThrowIfFailed(target.Seek(0));
    WriteCompoundFile(*container, target);
    // Writing 9000 bytes over a stream of 12000 would otherwise leave the old last 3000 in place.
    ThrowIfFailed(target.SetSize(target.Position()));
    ThrowIfFailed(target.Commit());
  });
}
