/*
 * Encrypts and decrypts packages in compound storages and checks the result code together with the
 * plain bytes. PasswordSink plays the host that is asked for a password, and Decrypt and Encrypt
 * wrap the two calls under test. One test reads fixed bytes, and the others start from what
 * Encrypt produced and then change the streams in the storage.
 */
#include <gtest/gtest.h>

#include "sdk/crypto.h"
#include "sdk/event_notify.h"
#include "sdk/results.h"
#include "tests/support/package.h"

namespace test {
namespace {

/// Answers every question for a password with the one it has.
class PasswordSink : public Implements<IKFilterEventNotify> {
 public:
  explicit PasswordSink(WStrView password) : password_(password) {}

  // An empty password stands for a host that gives no answer, which S_FALSE reports.
  HRESULT FireEvent(FilterEvent /*event*/, i64 /*parameter*/, VARIANT* value) override {
    *value = password_;
    return password_.empty() ? S_FALSE : S_OK;
  }

 private:
  WStr password_;
};

// The output is returned after a failure too, so a test can see whether anything was written
// before the error.
std::pair<HRESULT, Bytes> Decrypt(IStorage& storage, WStrView answer,
                                  WStrView byDefault = u"none") {
  const auto plain = CreateMemoryStream();
  const auto sink = MakeCom<PasswordSink>(answer);
  const auto result = DecryptStorage_OOXML(storage, sink.Get(), *plain, byDefault);
  return {result, ReadAll(*plain)};
}

ComPtr<IStorage> Encrypt(const Bytes& plain) {
  auto storage = StgCreateDocfile();
  const auto sink = MakeCom<PasswordSink>(u"secret");
  ThrowIfFailed(EncryptStream_OOXML(*CreateMemoryStream(plain), sink.Get(), *storage, false));
  return storage;
}

TEST(EncryptedPackage, DecryptsTheStandardKind) {
  // The streams are built from fixed bytes, so this test does not depend on the encryption under
  // test elsewhere.
  Record info;
  info.U16(4).U16(2).U32(0x24).U32(32).U32(0x24).U32(0).U32(0x660F).U32(0x8004).U32(192).Zeros(12);
  info.U32(16).Raw("000102030405060708090a0b0c0d0e0f").Raw("aaa4599bcb2c1eeba0017b8138acb2e8");
  info.U32(20).Raw("0d8f8f3584852259e2610e158fa1fb6494497ab2725b34d97d839c9cbaefc0d4");
  const auto storage = StgCreateDocfile();
  WriteAll(*storage->CreateStream(kEncryptionInfoName), info.body);
  // The first eight bytes hold the length of the plain text, lowest byte first. It is 5 for
  // "plain", and the encrypted block of 16 bytes is cut to that.
  WriteAll(*storage->CreateStream(kEncryptedPackageName),
           Hex("0500000000000000 124fa3488592886afd290d5a8789e149"));

  EXPECT_EQ(Decrypt(*storage, u"secret"), std::pair(S_OK, BytesOf("plain")));
  // The host gives no answer here, so the default password is used.
  EXPECT_EQ(Decrypt(*storage, u"", u"secret"), std::pair(S_OK, BytesOf("plain")));
  EXPECT_EQ(Decrypt(*storage, u"wrong").first, kWrongPassword);
  // The default is now "none", which does not fit either. As the host gave no password, the result
  // asks for one instead of calling it wrong.
  EXPECT_EQ(Decrypt(*storage, u"").first, kPasswordRequired);
}

TEST(EncryptedPackage, EncryptsAfreshEachTimeAndNoticesTampering) {
  // The length is no multiple of 16, so the last cipher block is not full.
  const Bytes plain(10'001, 'x');
  const auto storage = Encrypt(plain);
  const auto package = storage->OpenStream(kEncryptedPackageName);
  EXPECT_EQ(Decrypt(*storage, u"secret"), std::pair(S_OK, plain));
  // Text and password are the same both times, so the difference must come from fresh random
  // values.
  EXPECT_NE(ReadAll(*package), ReadAll(*Encrypt(plain)->OpenStream(kEncryptedPackageName)));

  ASSERT_EQ(package->Seek(5'000), S_OK);
  WriteAll(*package, BytesOf("tampered"));
  // The password is still right, so the damage gets its own code, and none of the plain text is
  // handed out.
  EXPECT_EQ(Decrypt(*storage, u"secret"), std::pair(kDamagedEncryption, Bytes()));
}

TEST(EncryptedPackage, RefusesWhatItCannotOrShouldNotCompute) {
  const auto storage = Encrypt(BytesOf("plain"));
  const std::string info(AsChars(ReadAll(*storage->OpenStream(kEncryptionInfoName))));
  const std::tuple<std::string, std::string, HRESULT> cases[] = {
      {"\"AES\"", "\"RC2\"", kUnsupportedEncryption},
      {"\"100000\"", "\"4000000000\"", kLimitExceeded},
  };
  for (const auto& [what, with, result] : cases) {
    // Each case starts from the untouched text. If the text to replace were not found, replace
    // would throw, so a case cannot pass by changing nothing.
    auto changed = info;
    changed.replace(changed.find(what), what.size(), with);
    WriteAll(*storage->CreateStream(kEncryptionInfoName), AsBytes(changed));
    EXPECT_EQ(Decrypt(*storage, u"secret").first, result) << with;
  }
}

}  // namespace
}  // namespace test
