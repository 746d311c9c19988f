#include <random>

#include <gtest/gtest.h>
#include <zip.h>

#include "platform/text.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

class Document : public testing::Test {
 protected:
  Document() { server_.Startup(); }
  ~Document() override { server_.Shutdown(); }

  static auto Open(Bytes zip) {
    return SpreadsheetDocument::Open(*CreateMemoryStream(std::move(zip)));
  }

  /// Compressible, but not so much that the pieces of a large part look alike.
  static Bytes Noise(size_t size) {
    std::minstd_rand random(size);
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(), [&] { return random() % 4; });
    return bytes;
  }

 private:
  OpenXmlServer server_;
};

TEST_F(Document, FindsPartsByRelationshipWhateverTheirNames) {
  const std::string office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const auto relationship = [&](const std::string& type, const std::string& target) {
    return BytesOf("<Relationships><Relationship Id='a' Type='" + office + type + "' Target='" +
                   target + "'/></Relationships>");
  };
  const auto document = Open(Zip({
      {"[content_types].xml",
       BytesOf("<Types><Default Extension='BIN' ContentType='one'/>"
               "<Override PartName='/My Styles.bin' ContentType='two'/></Types>")},
      {"_rels/.rels", relationship("officeDocument", "/ODD/book.bin")},
      {"odd/Book.bin", {}},
      {"odd/_rels/book.bin.rels", relationship("styles", "..\\..\\./my%20styles.bin")},
      {"my styles.bin", BytesOf("styles")},
  }));

  const auto* workbook = document->GetWorkbookPart();
  EXPECT_EQ(workbook->ContentType(), u"one");
  EXPECT_EQ(workbook->GetStylesPart()->ContentType(), u"two");
  EXPECT_EQ(ReadAll(*workbook->GetStylesPart()->GetStream()), BytesOf("styles"));
  EXPECT_EQ(workbook->GetWorksheetPart(u"a"), nullptr);
}

// A save writes the manifests anew, and a part of its own: kept as the part that a relationship
// says as well, one would reach the saved package twice.
TEST_F(Document, ARelationshipLeadsToNoManifestNorBackToItsSource) {
  const std::string office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  for (const std::string target :
       {"_rels/book.bin.rels", "/_RELS/.RELS", "../%5BContent_Types%5D.xml", "/[content_types].xml",
        "book.bin", "../xl/%62ook.bin"}) {
    const auto document = Open(Zip({
        {"[Content_Types].xml",
         BytesOf("<Types><Default Extension='bin' ContentType='one'/></Types>")},
        {"_rels/.rels", BytesOf("<Relationships><Relationship Id='a' Type='" + office +
                                "officeDocument' Target='xl/book.bin'/></Relationships>")},
        {"xl/book.bin", {}},
        {"xl/_rels/book.bin.rels", BytesOf("<Relationships><Relationship Id='a' Type='" + office +
                                           "styles' Target='" + target + "'/></Relationships>")},
    }));
    EXPECT_EQ(document->GetWorkbookPart()->GetStylesPart(), nullptr) << target;
  }
}

TEST_F(Document, RefusesWhatIsNoPackageAndWhatIsABomb) {
  EXPECT_FALSE(Open({}));
  EXPECT_FALSE(Open(BytesOf("just some text that is long enough to be searched for an archive")));
  EXPECT_FALSE(Open(Zip({{"readme", {}}})));

  auto bomb = MakePackage();
  bomb.parts[kSheetPart] = Bytes(80 << 20);
  EXPECT_EQ(ResultOf([&] { Open(bomb.ToZip()); }), kLimitExceeded);
}

// Each entry takes memory when the archive is opened, whether anything relates it or not.
TEST_F(Document, RefusesAnArchiveOfAbsurdlyManyEntries) {
  const auto withEntries = [](size_t count, size_t nameLength) {
    auto entries = Unzip(MakePackage().ToZip());
    for (size_t i = 0; i < count; ++i) {
      auto name = std::to_string(i);
      entries["x/" + std::string(nameLength - std::min(nameLength, name.size()), '0') + name] = {};
    }
    return Zip(entries, Packing::Stored);
  };
  EXPECT_EQ(ResultOf([&] { Open(withEntries(60'000, 8)); }), S_OK);
  EXPECT_EQ(ResultOf([&] { Open(withEntries(65'535, 8)); }), kLimitExceeded);
  EXPECT_EQ(ResultOf([&] { Open(withEntries(1'000, 5'000)); }), kLimitExceeded);
}

// Asked again, the part fails again, rather than seem a part without relationships.
TEST_F(Document, RefusesAnAbsurdlyLongRelationship) {
  auto package = MakePackage();
  package.Relate(kWorkbookPart,
                 {.type = "link", .target = Repeated("a", 100'000), .external = true});
  const auto document = Open(package.ToZip());
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(ResultOf([&] { document->GetWorkbookPart()->Relationships(); }), kLimitExceeded)
        << ask;
  }
}

// A part that many parts relate is read and made anew for each, so a small file could ask for
// memory without end.
TEST_F(Document, APartCannotBeReadOverAndOver) {
  for (const size_t size : {1, 4 << 20}) {
    auto package = MakePackage();
    package.parts[kStylesPart] = Bytes(size);
    const auto document = Open(package.ToZip());
    const auto read = [&](int times) {
      while (times-- > 0) ReadAll(*document->GetWorkbookPart()->GetStylesPart()->GetStream());
    };
    EXPECT_EQ(ResultOf([&] { read(4); }), S_OK);
    EXPECT_EQ(ResultOf([&] { read(300); }), kLimitExceeded);
  }
}

TEST_F(Document, ADamagedEntryFailsItsReader) {
  for (const size_t size : {5'000, 2'500'000}) {
    auto package = MakePackage();
    package.parts[kSheetPart] = Noise(size);
    const auto document = Open(WithWrongChecksum(package.ToZip(), kSheetPart));
    const auto stream = document->GetWorkbookPart()->GetWorksheetPart(u"rId1")->GetStream();
    Bytes content(size);
    EXPECT_EQ(ResultOf([&] { ReadSome(*stream, content); }), kDamagedPart);
  }
}

// A part that is kept as it is stored is read by nobody, and would carry its damage into a save.
TEST_F(Document, APartTakenAsItIsStoredIsCheckedAtTheEnd) {
  auto package = MakePackage();
  package.parts[kSheetPart] = Noise(5'000);
  const auto document = Open(WithWrongChecksum(package.ToZip(), kSheetPart));
  const auto packed = document->GetWorkbookPart()->GetWorksheetPart(u"rId1")->Packed();
  EXPECT_EQ(ResultOf([&] { document->CheckPartsRead(); }), kDamagedPart);
}

// Where an entry's local header and its record in the directory hold a field; the record has it 2
// bytes further on.
enum class EntryField : size_t { Method = 8, Checksum = 14, Size = 22 };

/// Sets a field of the entry both in its local header and in the directory.
Bytes WithEntryField(Bytes zip, std::string_view entry, EntryField field, u32 value) {
  constexpr size_t kLocalNameOffset = 30;
  constexpr size_t kCentralNameOffset = 46;
  const auto text = AsChars(zip);
  size_t local = 0;
  while (text.substr(local, 4) != std::string_view("PK\3\4", 4) ||
         text.substr(local + kLocalNameOffset, entry.size()) != entry) {
    local = text.find("PK\3\4", local + 1);
  }
  const auto central = text.rfind(std::string(entry) + "PK") - kCentralNameOffset;
  const auto width = field == EntryField::Method ? 2 : 4;
  for (const auto at :
       {local + static_cast<size_t>(field), central + static_cast<size_t>(field) + 2}) {
    for (int i = 0; i < width; ++i) zip[at + i] = static_cast<u8>(value >> (8 * i));
  }
  return zip;
}

TEST_F(Document, ChecksAnEntryAsItIsInflated) {
  // One stored block that holds "hello", as a deflate stream: the last block, of type 0, with its
  // length and the complement of its length.
  const Bytes stream = {0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e', 'l', 'l', 'o'};
  const Bytes reservedBlockType = {0x07, 0x00, 0x00, 0x00};
  constexpr u32 kHelloChecksum = 0x3610A686;
  struct Case {
    const char* what;
    const Bytes& packed;
    u32 size;
    u32 checksum;
    HRESULT result;
  };
  for (const auto& [what, packed, size, checksum, result] : {
           Case{"whole", stream, 5, kHelloChecksum, S_OK},
           Case{"a wrong checksum", stream, 5, kHelloChecksum ^ 1, kDamagedPart},
           Case{"cut short", stream, 6, kHelloChecksum, kDamagedPart},
           Case{"longer than it says", stream, 4, kHelloChecksum, kDamagedPart},
           Case{"a block of no known type", reservedBlockType, 5, kHelloChecksum, kDamagedPart},
       }) {
    SCOPED_TRACE(what);
    auto entries = Unzip(MakePackage().ToZip());
    entries[kStylesPart] = packed;
    auto zip = Zip(entries, Packing::Stored);
    zip = WithEntryField(std::move(zip), kStylesPart, EntryField::Method, 8);
    zip = WithEntryField(std::move(zip), kStylesPart, EntryField::Size, size);
    zip = WithEntryField(std::move(zip), kStylesPart, EntryField::Checksum, checksum);
    const auto document = Open(zip);
    Bytes content;
    EXPECT_EQ(ResultOf([&] {
                content = ReadAll(*document->GetWorkbookPart()->GetStylesPart()->GetStream());
              }),
              result);
    if (result == S_OK) {
      EXPECT_EQ(content, BytesOf("hello"));
    }
  }
}

TEST_F(Document, AStoredEntryIsCheckedToo) {
  auto entries = Unzip(MakePackage().ToZip());
  entries[kStylesPart] = Noise(3'000'000);
  const auto read = [&](const Bytes& zip) {
    return ResultOf([&] { ReadAll(*Open(zip)->GetWorkbookPart()->GetStylesPart()->GetStream()); });
  };
  const auto zip = Zip(entries, Packing::Stored);
  EXPECT_EQ(read(zip), S_OK);
  EXPECT_EQ(read(WithWrongChecksum(zip, kStylesPart)), kDamagedPart);
}

// A large part is inflated in blocks that grow from a small first one; lent or read, every byte
// comes once and in its place.
TEST_F(Document, GivesALargePartWholeAcrossItsBlocks) {
  constexpr size_t kSize = 3'000'000;
  const auto content = Noise(kSize);
  for (const auto packing : {Packing::Deflated, Packing::Stored}) {
    auto entries = Unzip(MakePackage().ToZip());
    entries[kStylesPart] = content;
    const auto document = Open(Zip(entries, packing));
    const auto stream = document->GetWorkbookPart()->GetStylesPart()->GetStream();
    const auto lender = Query<ILendingStream>(stream.Get());
    ASSERT_TRUE(lender);
    Bytes lent;
    for (ByteView piece;; lent.insert(lent.end(), piece.begin(), piece.end())) {
      ASSERT_EQ(lender->Lend(kSize, piece), S_OK);
      if (piece.empty()) break;
    }
    EXPECT_TRUE(lent == content);
    EXPECT_TRUE(ReadAll(*stream) == content);
  }
}

TEST_F(Document, NamesRelatesAndStoresAddedParts) {
  const auto large = Noise(3'300'000);
  const auto target = CreateMemoryStream(Bytes(5'000'000));
  const auto document = SpreadsheetDocument::Create(*target);
  auto& workbook = document->AddWorkbookPart();
  EXPECT_EQ(workbook.AddWorksheetPart(SheetKind::Module), nullptr);
  auto& sheet = *workbook.AddWorksheetPart(SheetKind::Worksheet);
  WriteAll(*sheet.GetStream(), large);
  const auto linkId = sheet.AddExternalRelationship(u"link", u"a&b");
  for (const auto* wish : {u"../../x y.png", u"/X_Y.png"}) {
    sheet.AddPart({u"picture", u"image/png", wish}).Persist(BytesOf("png"));
  }
  // Of an extension that has its default already, and spelled in capitals.
  sheet.AddPart({u"picture", u"image/x-icon", u"/Icon.png"}).Persist(BytesOf("ico"));
  document->Finish();

  const auto saved = Package::FromZip(ReadAll(*target));
  EXPECT_EQ(workbook.GetWorksheetPart(1), &sheet);
  EXPECT_EQ(saved.LinkOf(kWorkbookPart, workbook.IdOf(sheet)).target, kSheetPart);
  EXPECT_EQ(saved.contentTypes.at(kSheetPart), "application/vnd.ms-excel.worksheet");
  EXPECT_TRUE(saved.parts.at(kSheetPart) == large);
  EXPECT_EQ(saved.LinkOf(kSheetPart, linkId).target, "a&b");
  EXPECT_EQ(saved.LinkOf(kSheetPart, u"rId2").target, "x_y.png");
  EXPECT_EQ(saved.LinkOf(kSheetPart, u"rId3").target, "X_Y1.png");
  EXPECT_EQ(saved.contentTypes.at("Icon.png"), "image/x-icon");

  const auto reopened = Open(ReadAll(*target));
  EXPECT_TRUE(ReadAll(*reopened->FindPartByUrl(u"/xl/worksheets/sheet1.bin")->GetStream()) ==
              large);
}

TEST_F(Document, StoresContentThatDoesNotDeflate) {
  std::minstd_rand random(7);
  for (const size_t size : {0, 1'000, 3'500'000, 9'000'000}) {
    Bytes content(size);
    std::generate(content.begin(), content.end(), [&] { return static_cast<u8>(random()); });
    const auto target = CreateMemoryStream();
    const auto document = SpreadsheetDocument::Create(*target);
    document->AddWorkbookPart().AddPart({u"picture", u"image/png", u"x.png"}).Persist(content);
    document->Finish();
    EXPECT_TRUE(Unzip(ReadAll(*target)).at("x.png") == content) << size;
  }
}

// A large part is written in the room that its stream lends, in steps that cross its pieces, and
// mixed with plain writes; more than the room lent is refused, and fails the save.
TEST_F(Document, APartWrittenInTheRoomItLendsIsStoredAsWritten) {
  const auto content = Noise(2'500'000);
  for (const bool overfilled : {false, true}) {
    const auto target = CreateMemoryStream();
    const auto document = SpreadsheetDocument::Create(*target);
    auto& workbook = document->AddWorkbookPart();
    auto& sheet = *workbook.AddWorksheetPart(SheetKind::Worksheet);
    const auto stream = sheet.GetStream();
    const auto room = Query<IRoomStream>(stream.Get());
    ASSERT_TRUE(room);
    RoomWriter writer(*room);
    size_t at = 0;
    for (size_t step = 1; at < content.size(); step = step * 3 % 100'003) {
      const auto part = ByteView(content).subspan(at).first(std::min(step, content.size() - at));
      if (step % 4 == 0) {
        writer.Fill();
        WriteAll(*stream, part);
      } else {
        writer.Write(part);
      }
      at += part.size();
    }
    writer.Fill();
    if (overfilled) {
      std::span<u8> lent;
      ASSERT_EQ(room->Room(lent), S_OK);
      EXPECT_EQ(room->Fill(lent.size() + 1), E_INVALIDARG);
      EXPECT_EQ(ResultOf([&] { document->Finish(); }), E_INVALIDARG);
      continue;
    }
    EXPECT_EQ(stream->Position(), content.size());
    document->Finish();
    EXPECT_TRUE(Unzip(ReadAll(*target)).at(kSheetPart) == content);
  }
}

/// The bytes of an entry as the archive stores them, and its method.
std::pair<Bytes, int> StoredBytes(const Bytes& zip, const char* name) {
  auto* source = zip_source_buffer_create(zip.data(), zip.size(), 0, nullptr);
  auto* archive = zip_open_from_source(source, ZIP_RDONLY, nullptr);
  zip_stat_t status;
  zip_stat(archive, name, 0, &status);
  Bytes stored(status.comp_size);
  auto* file = zip_fopen(archive, name, ZIP_FL_COMPRESSED);
  zip_fread(file, stored.data(), stored.size());
  zip_fclose(file);
  zip_discard(archive);
  return {std::move(stored), status.comp_method};
}

TEST_F(Document, CarriesAPartAsItIsStoredWithoutInflatingIt) {
  // The stream is damaged, so a part that was inflated on the way could not be saved.
  const Bytes reservedBlockType = {0x07, 0x00, 0x00, 0x00};
  for (const auto packing : {Packing::Deflated, Packing::Stored}) {
    auto entries = Unzip(MakePackage().ToZip());
    entries["xl/media/image1.png"] = packing == Packing::Stored ? Noise(70'000) : reservedBlockType;
    auto zip = Zip(entries, Packing::Stored);
    if (packing == Packing::Deflated) {
      zip = WithEntryField(std::move(zip), "xl/media/image1.png", EntryField::Method, 8);
    }
    const auto source = Open(zip);
    const auto content = source->FindPartByUrl(u"xl/media/image1.png")->Packed();
    const auto target = CreateMemoryStream();
    const auto copy = SpreadsheetDocument::Create(*target);
    copy->AddWorkbookPart().AddPart({u"picture", u"image/png", u"a.png"}).PersistPacked(content);
    copy->Finish();
    EXPECT_EQ(StoredBytes(ReadAll(*target), "a.png"), StoredBytes(zip, "xl/media/image1.png"));
  }
}

TEST_F(Document, CopiesItselfWithOnePartReplaced) {
  const auto zip = MakePackage().ToZip();
  const auto document = Open(zip);
  const auto copy = CreateMemoryStream();
  document->CopyReplacing(*document->GetWorkbookPart()->GetStylesPart(), BytesOf("other"), *copy);

  auto expected = Unzip(zip);
  expected[kStylesPart] = BytesOf("other");
  EXPECT_EQ(Unzip(ReadAll(*copy)), expected);
}

// A picture that inflates a thousand times over opens beside a part that keeps the package's ratio
// down. A save that leaves that part out would make a file that no open takes.
TEST_F(Document, ASaveIsHeldToTheLimitsOfAnOpen) {
  std::minstd_rand random(3);
  Bytes ballast(400'000);
  std::generate(ballast.begin(), ballast.end(), [&] { return static_cast<u8>(random()); });
  auto entries = Unzip(MakePackage().ToZip());
  entries["xl/media/image1.png"] = Bytes(80 << 20);
  entries["xl/ballast.bin"] = ballast;
  const auto source = Open(Zip(entries));
  for (const bool withBallast : {true, false}) {
    const auto target = CreateMemoryStream();
    const auto copy = SpreadsheetDocument::Create(*target);
    auto& workbook = copy->AddWorkbookPart();
    workbook.AddPart({u"picture", u"image/png", u"a.png"})
        .PersistPacked(source->FindPartByUrl(u"xl/media/image1.png")->Packed());
    if (withBallast) workbook.AddPart({u"ballast", u"", u"b.bin"}).Persist(ballast);
    EXPECT_EQ(ResultOf([&] { copy->Finish(); }), withBallast ? S_OK : kLimitExceeded);
  }
}

// An archive of as many entries as an open takes ends with the 64-bit end of its directory too,
// which must lead to the directory.
TEST_F(Document, ASaveOfTheMostEntriesOpensAgain) {
  const auto target = CreateMemoryStream();
  const auto document = SpreadsheetDocument::Create(*target);
  auto& workbook = document->AddWorkbookPart();
  // Beside the content types, the root's and the workbook's relationships and the workbook.
  constexpr int kParts = 65'535 - 4;
  for (int i = 0; i < kParts; ++i) workbook.AddPart({u"x", u"", u"x/#.bin"}).Persist({});
  document->Finish();
  const auto saved = ReadAll(*target);
  EXPECT_EQ(Unzip(saved).size(), 65'535u);
  const auto reopened = Open(saved);
  EXPECT_TRUE(reopened->FindPartByUrl(u"x/" + IntToText(kParts) + u".bin"));
}

TEST_F(Document, ASaveWritesNoMoreEntriesThanAnOpenTakes) {
  const auto target = CreateMemoryStream();
  const auto document = SpreadsheetDocument::Create(*target);
  auto& workbook = document->AddWorkbookPart();
  for (int i = 0; i < 65'535; ++i) workbook.AddPart({u"x", u"", u"x/#.bin"}).Persist({});
  EXPECT_EQ(ResultOf([&] { document->Finish(); }), kLimitExceeded);
}

}  // namespace
}  // namespace test
