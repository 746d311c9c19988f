/*
 * Builds compound files in memory, through the storage calls or field by field, and checks that
 * opening them gives back the same tree or fails with STG_E_DOCFILECORRUPT. Several tests take the
 * bytes of SampleFile, find a field by following the header's sector numbers, overwrite it and
 * open the result. Where it helps, a test also opens a sound twin, so that a refusal can be laid
 * to the damage alone.
 */
#include <gtest/gtest.h>

#include "platform/storage.h"
#include "tests/support/package.h"

namespace test {
namespace {

constexpr auto kClass = "00020820-0000-0000-C000-000000000046"_guid;

// The five bytes of "small" are below the format's limit of 4096 and so go to the mini stream,
// while a large stream of 10'000 bytes or more gets sectors of its own. The tests that damage a
// file need both kinds.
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

// Reads a little-endian number from its highest byte down: the bytes 01 02 00 00 give 0x0201.
u32 U32At(const Bytes& file, size_t at) {
  u32 value = 0;
  for (size_t i = 4; i-- > 0;) value = value << 8 | file[at + i];
  return value;
}

HRESULT OpenResult(const Bytes& file) {
  return ResultOf([&] { StgOpenStorageOnStream(*CreateMemoryStream(file)); });
}

TEST(CompoundFile, KeepsItsTree) {
  const Bytes large(70'001, 7);
  const auto root = StgOpenStorageOnStream(*CreateMemoryStream(SampleFile(large)));

  EXPECT_EQ(root->Elements().size(), 3U);
  // The stream was made as "Large": names are found whatever their case.
  EXPECT_EQ(ReadAll(*root->OpenStream(u"LARGE")), large);
  EXPECT_EQ(root->OpenStream(u"NoBytes")->Size(), 0U);
  const auto inner = root->OpenStorage(u"VBA");
  EXPECT_EQ(inner->Class(), kClass);
  EXPECT_EQ(ReadAll(*inner->OpenStream(u"\u0001Mod\u00FCl")), BytesOf("small"));
  EXPECT_TRUE(inner->OpenStorage(u"NoElements"));
}

TEST(CompoundFile, TellsAnotherKindOfFileFromADamagedOne) {
  // Without the signature of a compound file the answer is null and no exception, so that a caller
  // can try another format.
  EXPECT_FALSE(StgOpenStorageOnStream(*CreateMemoryStream(BytesOf("PK"))));

  auto cut = SampleFile(Bytes(70'001));
  cut.resize(1000);
  EXPECT_EQ(ResultOf([&] { StgOpenStorageOnStream(*CreateMemoryStream(cut)); }),
            STG_E_DOCFILECORRUPT);
  // Cut inside its header, before the size of its sectors: nothing is read past the end.
  for (const size_t size : {8, 20, 31}) {
    cut.resize(size);
    EXPECT_EQ(ResultOf([&] { StgOpenStorageOnStream(*CreateMemoryStream(cut)); }),
              STG_E_DOCFILECORRUPT)
        << size;
  }
}

// Cut where no stream lies, as an embedded object in a real file was: the allocation table says
// that a sector is in use which the file no longer has.
TEST(CompoundFile, AFileCutShortOfItsSectorsIsDamaged) {
  constexpr size_t kSector = 512, kFirstTableSectorAt = 76;
  constexpr u32 kEndOfChain = 0xFFFFFFFE;
  const auto whole = SampleFile(Bytes(10'000, 7));
  // The header fills the first 512 bytes, so sector n starts at (n + 1) * 512. A file of 5120
  // bytes has sectors 0 to 8, and the first that it lacks is 9.
  const u32 next = whole.size() / kSector - 1;
  // The entry written below must lie in the first sector of the table, which has room for 128.
  ASSERT_LT(next, kSector / sizeof(u32));
  auto claimed = whole;
  const auto entry = (U32At(whole, kFirstTableSectorAt) + 1) * kSector + next * sizeof(u32);
  std::ranges::copy(Record().U32(kEndOfChain).body, claimed.begin() + entry);

  EXPECT_EQ(OpenResult(whole), S_OK);
  EXPECT_EQ(OpenResult(claimed), STG_E_DOCFILECORRUPT);
  // With one more sector at its end the file has what the table claims, and the same table is
  // accepted.
  claimed.resize(claimed.size() + kSector);
  EXPECT_EQ(OpenResult(claimed), S_OK);
}

// libgsf reads the directory and the mini stream as far as their chains lead, and the tree of
// entries as far as it does not lead back, so that such a file would be kept as it is.
TEST(CompoundFile, AChainOrTreeThatLoopsOrLeadsNowhereIsDamaged) {
  constexpr size_t kSector = 512, kEntry = 128, kDirectoryAt = 48, kMiniTableAt = 60,
                   kFirstTableSectorAt = 76;
  constexpr size_t kNameSizeAt = 64, kLeftAt = 68, kChildAt = 76, kStartAt = 116, kSizeAt = 120;
  constexpr u32 kFreeSector = 0xFFFFFFFF;
  const auto whole = SampleFile(Bytes(10'000, 7));
  const auto directory = U32At(whole, kDirectoryAt);
  // The root is the first entry of the directory, so it starts where the directory's first sector
  // does.
  const auto root = (directory + 1) * kSector;
  // Gives the offset of the table entry that names the sector after this one. It looks only in the
  // table's first sector, so it holds for sectors below 128.
  const auto nextOf = [&](u32 sector) {
    return (U32At(whole, kFirstTableSectorAt) + 1) * kSector + sector * sizeof(u32);
  };
  // The root has no content of its own: its start field names the first sector of the mini stream.
  const auto miniStream = U32At(whole, root + kStartAt);
  // An entry begins with its name in UTF-16, so the place of the name is the offset of the entry.
  const auto large = AsChars(whole).find(AsChars(AsBytes(std::u16string_view(u"Large"))));
  const u32 pastTheEnd = whole.size() / kSector + 3;

  struct Case {
    const char* damage;
    size_t at;
    u32 value;
  };
  // Each case changes one 32-bit field. Child and sibling fields hold entry numbers, where 0 is
  // the root and 1 the entry after it. The kind is the third byte of the field at kNameSizeAt, so
  // the mask keeps the name's size and the last byte and puts 7 between them.
  for (const auto& [damage, at, value] : {
           Case{"the directory's chain loops", nextOf(directory), directory},
           Case{"the directory's chain runs past the end", nextOf(directory), pastTheEnd},
           Case{"the directory's chain leads to a free sector", nextOf(directory), kFreeSector},
           Case{"the mini stream's chain loops", nextOf(miniStream), miniStream},
           Case{"the mini table is the directory", kMiniTableAt, directory},
           Case{"the root is its own child", root + kChildAt, 0},
           Case{"an entry is its own sibling", root + kEntry + kLeftAt, 1},
           Case{"an entry's sibling lies past the directory", root + kEntry + kLeftAt, 4'000},
           Case{"a stream has a child", large + kChildAt, 0},
           Case{"an entry is of no known kind", large + kNameSizeAt,
                (U32At(whole, large + kNameSizeAt) & 0xFF00FFFF) | 7U << 16},
           Case{"a stream holds more than its chain", large + kSizeAt, 100'000},
       }) {
    SCOPED_TRACE(damage);
    auto damaged = whole;
    std::ranges::copy(Record().U32(value).body, damaged.begin() + at);
    EXPECT_EQ(OpenResult(damaged), STG_E_DOCFILECORRUPT);
  }
  EXPECT_EQ(OpenResult(whole), S_OK);
}

TEST(CompoundFile, AStreamThatLacksItsSectorsFailsInSilence) {
  auto file = SampleFile(Bytes(70'001));
  // The stream is all zeros, so its length is found as a number in its directory entry. 70'001
  // bytes take 137 sectors and 71'000 need 139, two more than the chain has.
  const auto size = AsChars(file).rfind(AsChars(Record().U32(70'001).body));
  std::ranges::copy(Record().U32(71'000).body, file.begin() + size);

  testing::internal::CaptureStderr();
  EXPECT_EQ(ResultOf([&] { StgOpenStorageOnStream(*CreateMemoryStream(file)); }),
            STG_E_DOCFILECORRUPT);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

/// The root holds empty streams, each of which names the next as its sibling.
Bytes FileWithChainOfEntries(u32 count) {
  constexpr u32 kNone = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kTableMark = 0xFFFFFFFD;
  constexpr size_t kSector = 4096, kEntry = 128, kTableSectors = 4;
  // A sector holds 32 entries and the directory follows the table. With 1'000 streams and the root
  // it takes sectors 4 to 35.
  const u32 lastSector = kTableSectors + count * kEntry / kSector;

  Record file{0, Hex("d0cf11e0a1b11ae1")};
  // The sector size is given as a power of two, 0c00 for 4096. The last two numbers are the count
  // of table sectors and the directory's first sector, which are equal because the table fills
  // sectors 0 to 3.
  file.Zeros(16).Raw("3e00 0400 feff 0c00 0600").Zeros(10).U32(kTableSectors).U32(kTableSectors);
  file.U32(0).U32(kSector).U32(kEndOfChain).U32(0).U32(kEndOfChain).U32(0);
  for (u32 sector = 0; sector < kTableSectors; ++sector) file.U32(sector);
  // The bytes of 0xFF mark the unused places in the header's list of table sectors as free.
  file.body.resize(kSector, 0xFF);

  // Table sectors carry a mark of their own, and each directory sector but the last points to the
  // one after it.
  for (u32 sector = 0; sector < lastSector; ++sector) {
    file.U32(sector < kTableSectors ? kTableMark : sector + 1);
  }
  file.U32(kEndOfChain).body.resize((1 + kTableSectors) * kSector, 0xFF);

  for (u32 entry = 0; entry <= count; ++entry) {
    const u32 next = entry < count ? entry + 1 : kNone;
    file.U16(u'a').Zeros(62).U16(4).U8(entry == 0 ? 5 : 2).U8(1).U32(kNone);
    // The root reaches entry 1 as its child, and every other entry reaches the next as its right
    // sibling, so entry n lies n steps deep.
    file.U32(entry == 0 ? kNone : next).U32(entry == 0 ? next : kNone);
    file.Zeros(36).U32(kEndOfChain).Zeros(8);
  }
  file.body.resize((lastSector + 2) * kSector);
  return file.body;
}

TEST(CompoundFile, RefusesADirectoryThatWouldExhaustTheStack) {
  const auto open = [](u32 entries) {
    const auto file = CreateMemoryStream(FileWithChainOfEntries(entries));
    return ResultOf([&] { StgOpenStorageOnStream(*file); });
  };
  // The two files differ only in the length of their chain, so the short one shows that the form
  // itself is accepted.
  EXPECT_EQ(open(1'000), S_OK);
  EXPECT_EQ(open(120'000), STG_E_DOCFILECORRUPT);
}

}  // namespace
}  // namespace test
