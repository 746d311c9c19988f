// What the package holds at its peak for many relationships.
#include <algorithm>

#include <gtest/gtest.h>
#include <malloc.h>

#include "platform/text.h"
#include "sdk/package_parts.h"
#include "tests/memory/counted_memory.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

constexpr int kRelationships = 50'000;

/// A small book whose workbook part relates as `rels` says.
auto OpenWithWorkbookRelationships(const std::string& rels) {
  auto entries = Unzip(MakePackage().ToZip());
  entries["xl/_rels/workbook.bin.rels"] = BytesOf(rels);
  return SpreadsheetDocument::Open(*CreateMemoryStream(Zip(entries)));
}

class PackageMemory : public testing::Test {
 protected:
  PackageMemory() { server_.Startup(); }
  ~PackageMemory() override { server_.Shutdown(); }

 private:
  OpenXmlServer server_;
};

// Short ids, types and targets that need no memory of their own, so that what is counted is what
// the package makes of them: the relationships read, and the index by id and by part.
TEST_F(PackageMemory, RelationshipsAreReadIntoOneTable) {
  std::string rels = "<Relationships>";
  for (int i = 0; i < kRelationships; ++i) {
    rels += "<Relationship Id='r" + std::to_string(i) + "' Type='t' Target='x'/>";
  }
  rels += "</Relationships>";
  const auto document = OpenWithWorkbookRelationships(rels);
  ASSERT_TRUE(document);

  size_t count = 0;
  const auto peak = PeakOf([&] { count = document->GetWorkbookPart()->Relationships().size(); });
  EXPECT_EQ(count, size_t{kRelationships});
  // A copy of the table as it is indexed, or a list grown one by one, would pass this.
  EXPECT_LT(peak, kRelationships * (sizeof(Relationship) * 3 / 2 + 64));
}

// A book of many sheets relates each by the same long type. Each relationship held a copy of
// it, some 160 bytes for a sheet's.
TEST_F(PackageMemory, RelationshipsShareTheirType) {
  const WStr type = PartTypeOf(PartKind::Worksheet).relationshipType;
  std::string rels = "<Relationships>";
  for (int i = 0; i < kRelationships; ++i) {
    rels +=
        "<Relationship Id='r" + std::to_string(i) + "' Type='" + ToUtf8(type) + "' Target='x'/>";
  }
  rels += "</Relationships>";
  const auto document = OpenWithWorkbookRelationships(rels);
  ASSERT_TRUE(document);

  std::span<const Relationship> relationships;
  const auto held = LiveBytes();
  relationships = document->GetWorkbookPart()->Relationships();
  ASSERT_EQ(relationships.size(), size_t{kRelationships});
  EXPECT_EQ(relationships.back().type, type);
  EXPECT_EQ(relationships.front().type.data(), relationships.back().type.data());
  EXPECT_LT((LiveBytes() - held) / kRelationships, sizeof(Relationship) + 64);
}

// The shortest elements that a part of relationships can hold, beside as many elements that are
// none, which the list took for relationships too. A book may take four times its largest part.
TEST_F(PackageMemory, ShortRelationshipsTakeLessThanFourTimesTheirPart) {
  constexpr int kShort = 100'000;
  // One without an id, which leads nowhere.
  std::string rels = "<Relationships><Relationship Type='t' Target='x'/>";
  for (int i = 0; i < kShort; ++i) {
    rels += "<Relationship Id='" + std::to_string(i) + "' Type='' Target=''/><abcde/>";
  }
  rels += "</Relationships>";
  const auto document = OpenWithWorkbookRelationships(rels);
  ASSERT_TRUE(document);

  std::span<const Relationship> relationships;
  const auto peak = PeakOf([&] { relationships = document->GetWorkbookPart()->Relationships(); });
  ASSERT_EQ(relationships.size(), size_t{kShort});
  EXPECT_EQ(relationships.back().id, u"99999");
  EXPECT_LT(peak, rels.size() * 4);
}

TEST_F(PackageMemory, RelationshipsAreWrittenWithoutCopiesOfTheirPart) {
  const auto target = CreateMemoryStream();
  const auto document = SpreadsheetDocument::Create(*target);
  auto& workbook = document->AddWorkbookPart();
  const std::u16string far(200, u'x');
  for (int i = 0; i < kRelationships; ++i) workbook.AddExternalRelationship(u"t", far, {});
  const size_t partSize = kRelationships * (far.size() + 60);

  // The part once, with room to grow; not also the text it was printed to and a copy of that.
  const auto peak = PeakOf([&] { document->Finish(); });
  EXPECT_LT(peak, partSize * 5 / 2);
}

// The relationships and content types of a package of many parts are printed as they are stored,
// an element at a time. Printed from a tree of them all, a save held the tree and the text: some
// three times the part.
TEST_F(PackageMemory, RelationshipsAreWrittenAsTheyArePrinted) {
  const auto target = CreateMemoryStream();
  const auto document = SpreadsheetDocument::Create(*target);
  auto& workbook = document->AddWorkbookPart();
  const std::u16string far(200, u'x');
  for (int i = 0; i < kRelationships; ++i) workbook.AddExternalRelationship(u"t", far, {});
  const size_t partSize = kRelationships * (far.size() + 60);

  // Not even the text once: what is held is the few pieces of it being deflated, and the memory
  // that their deflating reuses.
  const auto peak = PeakOf([&] { document->Finish(); });
  EXPECT_LT(peak, partSize);
}

// A book of many sheets asks the package for each sheet's part and its relationships. Each part
// held copies of its content type and of the type of its relationship, and an empty table of
// its own relationships: some 460 bytes of the 1.2 KB that a sheet's part and relationship took.
TEST_F(PackageMemory, APartOfManyHoldsNoTypesOrRelationshipsOfItsOwn) {
  constexpr int kSheets = 2'000;
  WorkbookFixture fixture;
  fixture.sheets.resize(kSheets);
  for (int i = 0; i < kSheets; ++i) fixture.sheets[i].name = u"S" + IntToText(i + 1);
  const auto document =
      SpreadsheetDocument::Open(*CreateMemoryStream(MakePackage(fixture).ToZip()));
  ASSERT_TRUE(document);
  auto& workbook = *document->GetWorkbookPart();

  const auto held = LiveBytes();
  ASSERT_GT(workbook.Relationships().size(), size_t{kSheets});
  for (int i = 0; i < kSheets; ++i) {
    const auto* sheet = workbook.GetWorksheetPart(u"rId" + IntToText(i + 1));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->Relationships().empty());
  }
  EXPECT_LT((LiveBytes() - held) / kSheets, 950u);
}

// Each part of a package is named in its list of content types, which an opened package kept
// whole, a node and a name for each part, as long as it was open.
TEST_F(PackageMemory, AnOpenedPackageKeepsNoListOfItsContentTypes) {
  constexpr int kParts = 20'000;
  auto entries = Unzip(MakePackage().ToZip());
  auto& types = entries["[Content_Types].xml"];
  std::string overrides;
  for (int i = 0; i < kParts; ++i) {
    const auto name = "xl/parts/part" + std::to_string(i) + ".bin";
    entries[name] = BytesOf("x");
    overrides += "<Override PartName='/" + name + "' ContentType='application/p'/>";
  }
  std::string text(AsChars(types));
  text.insert(text.rfind("</Types>"), overrides);
  types = BytesOf(text);
  const auto zip = Zip(entries);

  const auto held = LiveBytes();
  const auto document = SpreadsheetDocument::Open(*CreateMemoryStream(zip));
  ASSERT_TRUE(document);
  for (int i = 0; i < kParts; ++i) {
    const auto* part = document->FindPartByUrl(u"xl/parts/part" + IntToText(i) + u".bin");
    ASSERT_TRUE(part);
    ASSERT_EQ(part->ContentType(), u"application/p");
  }
  // Its entry in the archive, as this reads it and as the archive's library does, and its part:
  // some 530 bytes. The list of content types held some 100 more.
  EXPECT_LT((LiveBytes() - held) / kParts, 580u);
}

// A part of an opened package is found by its entry, whose name it shares. Each part held a
// copy of the name and a node of a map to its entry.
TEST_F(PackageMemory, AnOpenedPartSharesItsEntry) {
  constexpr int kParts = 20'000;
  auto entries = Unzip(MakePackage().ToZip());
  for (int i = 0; i < kParts; ++i) entries["xl/parts/part" + std::to_string(i) + ".bin"] = {};
  const auto document = SpreadsheetDocument::Open(*CreateMemoryStream(Zip(entries)));
  ASSERT_TRUE(document);

  const auto held = LiveBytes();
  for (int i = 0; i < kParts; ++i) {
    const auto name = u"xl/parts/part" + IntToText(i) + u".bin";
    const auto* part = document->FindPartByUrl(name);
    ASSERT_TRUE(part);
    ASSERT_EQ(part->GetPartUrl(), name);
  }
  // The part and its place in the index by name: some 160 bytes. The name and the map held 70 more.
  EXPECT_LT((LiveBytes() - held) / kParts, 190u);
}

// What is read of each entry is counted, so that a part read again and again is counted against
// the limits, and a part that nobody read to its end is checked before a save. Two maps of the
// entries read took some 100 bytes for each.
TEST_F(PackageMemory, AnEntryReadIsCountedInAFewBytes) {
  constexpr int kParts = 20'000;
  auto entries = Unzip(MakePackage().ToZip());
  for (int i = 0; i < kParts; ++i) entries["xl/parts/part" + std::to_string(i) + ".bin"] = {1};
  const auto document = SpreadsheetDocument::Open(*CreateMemoryStream(Zip(entries)));
  ASSERT_TRUE(document);
  std::vector<OpenXmlPart*> parts;
  for (int i = 0; i < kParts; ++i) {
    parts.push_back(document->FindPartByUrl(u"xl/parts/part" + IntToText(i) + u".bin"));
    ASSERT_TRUE(parts.back());
  }

  const auto held = LiveBytes();
  for (auto* part : parts) ASSERT_EQ(ReadAll(*part->GetStream()), Bytes{1});
  EXPECT_LT((LiveBytes() - held) / kParts, 40u);
}

// A part waits for the end of the save with its content deflated. The deque of its pieces being
// deflated took half a kilobyte for each part, even for one too small to have any.
TEST_F(PackageMemory, ASmallPartWaitsToBeWrittenInLittleMemory) {
  constexpr int kParts = 5'000;
  const auto target = CreateMemoryStream();
  const auto document = SpreadsheetDocument::Create(*target);
  auto& workbook = document->AddWorkbookPart();
  const auto held = LiveBytes();
  for (int i = 0; i < kParts; ++i)
    WriteAll(*workbook.AddWorksheetPart(SheetKind::Worksheet)->GetStream(), BytesOf("sheet"));
  // Its names, relationship and content type, and the deflated bytes: some 1.8 KB.
  EXPECT_LT((LiveBytes() - held) / kParts, 2'100u);
}

// A save of many parts holds what each part deflated until its entry is written. It held the list
// of content types as well, which names each part beside the part's own name, some 50 bytes more
// for each part; what the deflating of the list takes does not grow with the parts, so that a
// book of twice as many parts is what tells. The parts are made within what is counted, since a
// finished part gives its stream back before the save.
TEST_F(PackageMemory, ASaveHoldsNoListOfContentTypesBesideItsParts) {
  const auto peakOfSave = [](int parts) {
    const auto target = CreateMemoryStream();
    const auto peak = PeakOf([&] {
      const auto document = SpreadsheetDocument::Create(*target);
      auto& workbook = document->AddWorkbookPart();
      for (int i = 0; i < parts; ++i) {
        workbook.AddPart({.contentType = u"application/p", .name = u"xl/parts/part#.bin"}).Finish();
      }
      document->Finish();
    });
    const auto saved = Unzip(ReadAll(*target));
    EXPECT_EQ(saved.count("xl/parts/part" + std::to_string(parts) + ".bin"), 1u);
    return peak;
  };
  constexpr int kParts = 20'000;
  const auto once = peakOfSave(kParts);
  const auto twice = peakOfSave(2 * kParts);
  // Some 1,110 bytes for each part more, the saved archive's share included.
  EXPECT_LT((twice - once) / kParts, 1'160u);
}

/// Takes what is written without holding it, and notes the most memory that the allocator had
/// handed out, by `new` or not, at any write.
class MeasuringTarget : public Implements<IStream> {
 public:
  static size_t Allocated() {
    const auto counters = mallinfo2();
    return counters.uordblks + counters.hblkhd;
  }

  HRESULT Write(ByteView bytes, size_t& written) override {
    most_ = std::max(most_, Allocated());
    written = bytes.size();
    position_ += written;
    size_ = std::max(size_, position_);
    return S_OK;
  }
  HRESULT Read(std::span<u8> /*buffer*/, size_t& read) override {
    read = 0;
    return STG_E_ACCESSDENIED;
  }
  HRESULT Seek(u64 position) override {
    position_ = position;
    return S_OK;
  }
  HRESULT SetSize(u64 size) override {
    size_ = size;
    return S_OK;
  }
  HRESULT Commit() override { return S_OK; }
  u64 Position() const override { return position_; }
  u64 Size() const override { return size_; }

  size_t Most() const { return most_; }

 private:
  size_t most_ = 0;
  u64 position_ = 0;
  u64 size_ = 0;
};

// The archive's directory names every entry, and a save writes it at the end. The library that
// wrote the archive held a record of each entry beside its content, all of which it wrote only at
// the end: some 190 bytes for each part beyond what the parts held before the save. The
// directory is a few dozen bytes of each entry and its name.
TEST_F(PackageMemory, ASaveWritesEachEntryAsItGoesAndHoldsLittleForTheDirectory) {
  constexpr int kParts = 20'000;
  const auto target = MakeCom<MeasuringTarget>();
  const auto document = SpreadsheetDocument::Create(*target);
  auto& workbook = document->AddWorkbookPart();
  for (int i = 0; i < kParts; ++i) {
    workbook.AddPart({.contentType = u"application/p", .name = u"xl/parts/part#.bin"}).Finish();
  }
  const auto before = MeasuringTarget::Allocated();
  document->Finish();
  ASSERT_GT(target->Size(), kParts * 100u);
  EXPECT_LT((target->Most() - std::min(before, target->Most())) / kParts, 150u);
}

}  // namespace
}  // namespace test
