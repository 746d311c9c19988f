#include <gtest/gtest.h>

#include "platform/storage.h"
#include "tests/support/package.h"

namespace test {
namespace {

constexpr auto kClass = "00020820-0000-0000-C000-000000000046"_guid;

Bytes SampleFile(const Bytes& large) {
  const auto root = StgCreateDocfile();
  const auto inner = root->CreateStorage(u"VBA");
  inner->SetClass(kClass);
  WriteAll(*inner->CreateStream(u"\u0001Mod\u00FCl"), BytesOf("small"));
  inner->CreateStorage(u"NoElements");
  root->CreateStream(u"NoBytes");
  WriteAll(*root->CreateStream(u"Large"), large);

  const auto file = CreateMemoryStream();
  WriteCompoundFile(*root, *file);
  return ReadAll(*file);
}

TEST(CompoundFile, KeepsItsTree) {
  const Bytes large(70'001, 7);
  const auto root = StgOpenStorageOnStream(*CreateMemoryStream(SampleFile(large)));

  EXPECT_EQ(root->Elements().size(), 3U);
  EXPECT_EQ(ReadAll(*root->OpenStream(u"LARGE")), large);
  EXPECT_EQ(root->OpenStream(u"NoBytes")->Size(), 0U);
  const auto inner = root->OpenStorage(u"VBA");
  EXPECT_EQ(inner->Class(), kClass);
  EXPECT_EQ(ReadAll(*inner->OpenStream(u"\u0001Mod\u00FCl")), BytesOf("small"));
  EXPECT_TRUE(inner->OpenStorage(u"NoElements"));
}

TEST(CompoundFile, TellsAnotherKindOfFileFromADamagedOne) {
  EXPECT_FALSE(StgOpenStorageOnStream(*CreateMemoryStream(BytesOf("PK"))));

  auto cut = SampleFile(Bytes(70'001));
  cut.resize(1000);
  EXPECT_EQ(ResultOf([&] { StgOpenStorageOnStream(*CreateMemoryStream(cut)); }),
            STG_E_DOCFILECORRUPT);
}

}  // namespace
}  // namespace test
