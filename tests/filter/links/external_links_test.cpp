/*
 * Checks that links to other workbooks, DDE topics and OLE objects survive being opened and saved,
 * with their names, cached cells and targets. A link is spread over three places that have to
 * agree: a record in the workbook names a relationship, which leads to the link's part, whose own
 * relationship names the target. AddLink sets up the last two, and the tests place the workbook
 * record with LinkRecord. Formulas reach a link by its position among those records, so their
 * order matters as well. Expected results are mostly the input records themselves.
 */
#include <gmock/gmock.h>

#include "filter/core/windows_path.h"
#include "host/application/book_file.h"
#include "platform/text.h"
#include "sdk/external_books.h"
#include "tests/support/cell_fixture.h"
#include "tests/support/round_trip.h"
#include "tests/support/temp_folder.h"

namespace test {
namespace {

const std::string kLinkPart = "xl/externalLinks/externalLink1.bin";
const std::string kOfficeTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const std::string kPathType = kOfficeTypes + "externalLinkPath";
const std::string kSpecialTypes =
    "http://schemas.microsoft.com/office/2006/relationships/xlExternalLinkPath/";

// The first number is the kind of link: 0 for a workbook, 1 for DDE and 2 for an OLE object. For 0
// and 2 the first string is a relationship id, for 1 it is the application.
const Record kBegin = Record{BrtBeginSupBook}.U16(0).Text(u"rId1").NoText();
const Record kEnd{BrtEndSupBook};
const Record kOneSheet = Record{BrtSupTabs}.U32(1).Text(u"Prices");

Record LinkRecord(WStrView id) { return Record{BrtSupBookSrc}.Text(id); }

// The sheet number counts from 1, and 0 stands for the whole book, so 2 is read as scope 1. An
// empty token gives a formula of length 0, which is a name without a value.
Records Name(WStrView text, std::string_view tokenHex, u32 sheetNumber = 0, u16 flags = 0) {
  const auto token = Hex(tokenHex);
  return {Record{BrtSupNameStart}.Text(text), Record{BrtSupNameFmla}.U32(token.size()).Raw(token),
          Record{BrtSupNameBits}.U16(flags).U32(sheetNumber).U8(0), Record{BrtSupNameEnd}};
}

// Add gives the new relationship an id of its own, which is replaced at once, as the newest entry,
// by the one that the workbook record uses. Relate then adds the link's own way to its target.
void AddLink(Package& package, const std::string& id, const std::string& name,
             const Records& records, const Link& link) {
  package.Add(kWorkbookPart, PartKind::ExternalLink, name, records);
  package.links[kWorkbookPart].back().id = id;
  package.Relate(name, link);
}

Package PackageWithLink(const Records& records, const std::string& target = "b.xlsx",
                        const std::string& type = kPathType) {
  auto package = MakePackage({.afterSheets = {LinkRecord(u"link")}});
  AddLink(package, "link", kLinkPart, records, {"rId1", type, target, true});
  return package;
}

TEST(ExternalLinks, NeedNoEntryForTheWholeOfTheBookItself) {
  // The entry points at book 0, the link, because its record stands before BrtSupSelf; -2 means
  // the book and not a sheet. The formula below uses this entry and name 1, counted from 1, which
  // is Rate.
  const Record xtis = Record{BrtExternSheet}.U32(1).U32(0).I32(-2).I32(-2);
  const Record name =
      Record{BrtName}.Zeros(5).I32(-1).Text(u"Used").Formula("39 0000 01000000").NoText();
  auto package = MakePackage(
      {.afterSheets = {
           {BrtBeginExternals}, LinkRecord(u"link"), {BrtSupSelf}, xtis, {BrtEndExternals}, name}});
  AddLink(package, "link", kLinkPart,
          Records{kBegin, kOneSheet} + Name(u"Rate", "1c 17") + Records{kEnd},
          {"rId1", kPathType, "b.xlsx", true});

  const auto workbook = Resave(package).RecordsOf(kWorkbookPart);
  const auto begin = std::ranges::find(workbook, BrtBeginExternals, &Record::type);
  ASSERT_LE(begin + 5, workbook.end());
  // The relationship id may change on saving, so just the type of the link's record is compared. A
  // further entry for the book itself would make xtis differ.
  EXPECT_THAT(std::vector(begin, begin + 5),
              ElementsAre(Record{BrtBeginExternals}, testing::Field(&Record::type, BrtSupBookSrc),
                          Record{BrtSupSelf}, xtis, Record{BrtEndExternals}));
  EXPECT_EQ(FirstOf(workbook, BrtName), name);
}

TEST(ExternalLinks, KeepTheirSheetsNamesAndCachedValues) {
  // The reference tokens in a link's names hold their sheets directly: 3b is followed by sheets 0
  // to 1 and then by 1, 2, 3 and 4 for the cells. The cached cells include row 0xFFFFF and column
  // 0x3FFF, the last ones of the grid.
  const Records link =
      Records{kBegin, Record{BrtSupTabs}.U32(2).Text(u"Prices").Text(u"Old")} +
      Name(u"Area", "3b 0000 0100 0100 0200 0300 0400") +
      // Bits 7 and 8 of its flags, which no setting holds, as Excel wrote them.
      Name(u"Cell", "3a 0100 0100 0500 0600", 2, 0x180) +
      // The bits that say an item of another application is kept up to date and is a picture.
      Name(u"Gone", "1c 17", 0, 0x06) +
      // Cells that are gone from their sheets, with what stands in place of their rows and columns.
      Name(u"LostCell", "3c 0100 0100 0000 0000") +
      Name(u"LostArea", "3d 0000 0100 0700 0900 0100 0300") + Name(u"Undefined", "") +
      Records{Record{BrtExternTableStart}.U32(0).U8(0), Record{BrtExternRowHdr}.U32(3),
              Record{BrtExternCellBlank}.U32(0), Record{BrtExternCellReal}.U32(1).F64(2.5),
              Record{BrtExternCellBool}.U32(9).U8(1), Record{BrtExternRowHdr}.U32(0xFFFFF),
              Record{BrtExternCellError}.U32(0).U8(0x07),
              Record{BrtExternCellString}.U32(0x3FFF).Text(u"last"), Record{BrtExternTableEnd},
              // With spare bits of its flags set.
              Record{BrtExternTableStart}.U32(1).U8(0xF1), Record{BrtExternTableEnd}, kEnd};
  const auto book = Open(PackageWithLink(link));
  const auto& linked = book->Get<IExternalBooks>().At(1);
  EXPECT_EQ(std::get<RefToken>(*linked.names[0].value).range, (CellRange{1, 2, 3, 4}));
  EXPECT_EQ(linked.names[1].scope, 1);
  const auto& lost = std::get<RefToken>(*linked.names[4].value);
  EXPECT_TRUE(lost.deleted);
  // The sheets of a deleted reference are still known, and the numbers that replace its cells must
  // return on saving too.
  EXPECT_EQ(lost.sheets, (SheetSpan{0, 1}));
  EXPECT_EQ(linked.sheets[0].rows[0].cells[1].value, Scalar(2.5));

  const auto saved = Save(*book);
  EXPECT_EQ(saved.RecordsOf(kLinkPart), link);
  const auto id = saved.links.at(kWorkbookPart);
  const auto toPart = std::ranges::find(id, kLinkPart, &Link::target);
  // The id in the workbook has to be the one whose relationship leads to the saved part, whatever
  // id that is.
  EXPECT_EQ(FirstOf(saved.RecordsOf(kWorkbookPart), BrtSupBookSrc),
            LinkRecord(WStr(toPart->id.begin(), toPart->id.end())));
}

TEST(ExternalLinks, KeepTheirTargetsInAnotherFolder) {
  const std::pair<std::string, std::string> links[] = {
      {kPathType, "GM%20Budget.xls"},
      {kPathType, "sub/b.xlsx"},
      {kPathType, "../b.xlsx"},
      {kPathType, "/Documents%20and%20Settings/b.xls"},
      {kPathType, R"(file:///D:\x\b%20y.xlsx)"},
      {kPathType, R"(file:///\\srv\share\b.xlsx)"},
      {kPathType, "https://example.com/a%20b/%5Bc%5D.xlsx"},
      {kSpecialTypes + "xlPathMissing", "Old%20Book1"},
      {kSpecialTypes + "xlStartup", "PERSONAL.XLSB"},
      {kSpecialTypes + "xlLibrary", "SOLVER/SOLVER.XLAM"},
  };
  for (const auto& [type, target] : links) {
    const auto saved =
        Resave(PackageWithLink({kBegin, kEnd}, target, type)).LinkOf(kLinkPart, u"rId1");
    // Escapes, slashes and backslashes must stay exactly as written; a target that was decoded and
    // encoded again could differ in spelling. The type is compared too, since it says which folder
    // a bare file name belongs to.
    EXPECT_EQ(saved.target, target);
    EXPECT_EQ(saved.type, type);
  }
}

// Their part names a relative path, which from another folder would lead to another file.
TEST(ExternalLinks, SavedIntoAnotherFolderStillLeadToTheirBooks) {
  for (const std::string target : {"b%20c.xlsx", "sub/b.xlsx", "../b.xlsx"}) {
    const auto book = Open(PackageWithLink({kBegin, kEnd}, target));
    // The full path is taken before saving, as the measure for the reopened book.
    const auto path = book->Get<IExternalBooks>().At(1).path;
    const TempFolder elsewhere;
    const auto moved = elsewhere.PathOf(u"out.xlsb");
    host::BookFile(SharedApplication(), *book).Save(FilterMedium::OfPath(moved));
    // An unchanged target would now be looked up from the new folder and lead elsewhere.
    EXPECT_NE(Package::FromZip(ReadFile(moved)).LinkOf(kLinkPart, u"rId1").target, target);

    host::Book reopened;
    host::BookFile(SharedApplication(), reopened).Open(FilterMedium::OfPath(moved));
    // A path made from "../b.xlsx" can still contain the dots, so they are collapsed before
    // comparing.
    EXPECT_EQ(reopened.Get<IExternalBooks>().At(1).path, xlsb::CollapseDots(path)) << target;
  }
}

// Later versions write a record of their own beside the path, which names a relationship: in a
// real file one to the same path, and here also one to a part.
TEST(ExternalLinks, KeepTheRecordBesideTheirPathWithWhereItsRelationshipLeads) {
  const auto kept = [](WStrView id) {
    return Records{{BrtACBegin, Hex("0100 06110080")},
                   Record{BrtSupBookRelationship}.Zeros(8).Text(id).Zeros(4),
                   {BrtACEnd}};
  };
  const PartType extra{u"http://example.com/relationships/extra", u"application/x-extra",
                       u"xl/externalLinks/extra.bin"};
  for (const bool toPart : {false, true}) {
    auto package = PackageWithLink(Records{kBegin} + kept(u"rId7") + Records{kOneSheet, kEnd});
    if (toPart) {
      package.Add(kLinkPart, extra, BytesOf("extra"));
      package.links[kLinkPart].back().id = "rId7";
    } else {
      package.Relate(kLinkPart, {"rId7", kPathType, "/other/b.xlsx", true});
    }
    const auto saved = Resave(package);
    const auto records = saved.RecordsOf(kLinkPart);
    // The begin record is followed by the three kept ones, of which the middle one, at index 2,
    // holds the id.
    ASSERT_GE(records.size(), 4u);
    // The new id, with its count after the first 8 bytes.
    const auto& body = records[2].body;
    // The text starts at 12, after 8 zero bytes and a 4-byte count, and 4 more bytes follow it.
    // For an id of four characters the body has 24 bytes, and (24 - 16) / 2 gives 4.
    const WStr savedId(reinterpret_cast<const char16_t*>(body.data() + 12), (body.size() - 16) / 2);
    EXPECT_EQ(Records(records.begin() + 1, records.begin() + 4), kept(savedId));
    const auto link = saved.LinkOf(kLinkPart, savedId);
    if (toPart) {
      EXPECT_EQ(link.type, ToUtf8(extra.relationshipType));
      EXPECT_EQ(saved.parts.at(link.target), BytesOf("extra"));
      EXPECT_EQ(saved.contentTypes.at(link.target), ToUtf8(extra.contentType));
    } else {
      EXPECT_EQ(std::tuple(link.type, link.target, link.external),
                std::tuple(kPathType, std::string("/other/b.xlsx"), true));
    }
  }
}

TEST(ExternalLinks, DropWhatLiesOutsideTheGridOrTheSheets) {
  const auto cell = Record{BrtExternCellReal}.U32(0).F64(1);
  const auto row = Record{BrtExternRowHdr}.U32(0);
  const auto start = Record{BrtExternTableStart}.U32(0).U8(0);
  const Record end{BrtExternTableEnd};
  // The first cell has no row yet, the blank one has column -1, row 0x7FFFFFFF is below the grid
  // and takes its cell along, and the second table belongs to sheet 1 of a link with one sheet.
  // What is left is the cell in row 0.
  const auto saved = Resave(
      PackageWithLink({kBegin, kOneSheet, start, cell, row, Record{BrtExternCellBlank}.I32(-1),
                       cell, Record{BrtExternRowHdr}.U32(0x7FFFFFFF), cell, end,
                       Record{BrtExternTableStart}.U32(1).U8(0), row, cell, end, kEnd}));
  EXPECT_EQ(saved.RecordsOf(kLinkPart), (Records{kBegin, kOneSheet, start, row, cell, end, kEnd}));
}

TEST(ExternalLinks, ThatCannotBeOpenedDoNotShiftTheOthers) {
  // The entries point at books 1 and 2, counted from 0: the link called "missing", which has no
  // relationship, and the one to b.xlsx.
  const auto xtis = Record{BrtExternSheet}.U32(2).U32(1).I32(0).I32(0).U32(2).I32(0).I32(0);
  auto package = MakePackage(
      {.sheets = {{.cells = {RowHeader(0), FormulaCell(0, 7, "5a 0000 00000000 0000"),
                             FormulaCell(1, 8, "5a 0100 00000000 0000")}}},
       .afterSheets = {LinkRecord(u"dde"), LinkRecord(u"missing"), LinkRecord(u"link"), xtis}});
  // The application is spelt like the id of a relationship, which the link has none of.
  const Records dde{Record{BrtBeginSupBook}.U16(1).Text(u"rId1").Text(u"topic"), kEnd};
  AddLink(package, "dde", "xl/dde.bin", dde, {"rId1", kPathType, "wrong.xlsx", true});
  AddLink(package, "link", "xl/link.bin", {kBegin, kOneSheet, kEnd},
          {"rId1", kPathType, "b.xlsx", true});

  const auto saved = Resave(package);
  EXPECT_THAT(saved.Related(kWorkbookPart, PartKind::ExternalLink), testing::SizeIs(2));
  EXPECT_EQ(saved.RecordsOf(kLinkPart), dde);
  EXPECT_EQ(saved.LinkOf("xl/externalLinks/externalLink2.bin", u"rId1").target, "b.xlsx");
  // The first formula refers to the book that cannot be opened and is saved as its value, 7. The
  // second remains a formula, since its book moved up a place and its reference was adjusted with
  // it.
  EXPECT_EQ(TypesOf(CellsOf(saved)), (std::vector<u16>{BrtCellRk, BrtFmlaNum}));
}

TEST(ExternalLinks, ToOtherApplicationsKeepTheirTopicItemsAndFormulas) {
  // Bits 3, 7 and 8 of the flags and the last byte, as Excel wrote them for DDE items.
  const Records dde{Record{BrtBeginSupBook}.U16(1).Text(u"MTX").Text(u"DATA"),
                    Record{BrtSupNameStart}.Text(u"ADBGR.SON"),
                    Record{BrtSupNameBits}.Raw(Hex("82 01 00 00 00 00 01")),
                    Record{BrtSupNameEnd},
                    Record{BrtSupNameStart}.Text(u"ADEL.G.ADET"),
                    Record{BrtSupNameBits}.Raw(Hex("8a 01 00 00 00 00 01")),
                    Record{BrtSupNameEnd},
                    kEnd};
  const auto xtis = Record{BrtExternSheet}.U32(1).U32(0).I32(-2).I32(-2);
  // The formula names item 2, counted from 1, which is ADEL.G.ADET.
  auto package =
      MakePackage({.sheets = {{.cells = {RowHeader(0), FormulaCell(0, 7, "59 0000 02000000")}}},
                   .afterSheets = {LinkRecord(u"dde"), xtis}});
  AddLink(package, "dde", kLinkPart, dde, {"rId1", kPathType, "unused.xlsx", true});

  const auto book = Open(package);
  const auto& link = book->Get<IExternalBooks>().At(1);
  EXPECT_EQ(link.kind, ExternalBookKind::DdeLink);
  EXPECT_EQ(link.className + u"|" + link.path, u"MTX|DATA");
  // In 0x182 bit 1 is set, for an item kept up to date, and bit 2, for a picture, is clear.
  EXPECT_TRUE(link.names[0].advise && !link.names[0].picture);
  EXPECT_EQ(link.names[1].text, u"ADEL.G.ADET");

  const auto saved = Save(*book);
  EXPECT_EQ(saved.RecordsOf(kLinkPart), dde);
  EXPECT_EQ(TypesOf(CellsOf(saved)), (std::vector<u16>{BrtFmlaNum}));
  const auto reopened = Open(saved);
  EXPECT_EQ(reopened->Get<IExternalBooks>().At(1).names.size(), 2);
}

TEST(ExternalLinks, ToObjectsKeepTheirClassSourceAndItems) {
  // Unlike a DDE link, an object has a real relationship to its source beside its class, so both
  // are checked, for an absolute and a relative target.
  const Records link{Record{BrtBeginSupBook}.U16(2).Text(u"rId1").Text(u"Word.Document.12"),
                     Record{BrtSupNameStart}.Text(u"!OLE_LINK1"),
                     Record{BrtSupNameBits}.U16(0x16).U32(0).U8(0),
                     Record{BrtSupNameEnd},
                     Record{BrtSupNameStart}.Text(u"'"),
                     Record{BrtSupNameBits}.U16(0x10).U32(0).U8(0),
                     Record{BrtSupNameEnd},
                     kEnd};
  for (const std::string target : {R"(file:///C:\a%20b\c.docx)", "c.docx"}) {
    const auto saved = Resave(PackageWithLink(link, target, kOfficeTypes + "oleObject"));
    EXPECT_EQ(saved.RecordsOf(kLinkPart), link);
    EXPECT_EQ(saved.LinkOf(kLinkPart, u"rId1").target, target);
  }
}

TEST(ExternalLinks, SaveWithheldValuesAsErrors) {
  const auto book = Open(MakePackage());
  // The value 5000 stands in row 4, column 2. As the values are withheld, that column must hold
  // the error 0x17, #REF!, in the file.
  book->Get<IExternalBooks>().Add({.path = u"C:\\b.xlsx",
                                   .sheets = {{u"Pay", true, {{4, {{2, 5000.0}}}}}},
                                   .valuesWithheld = true});
  EXPECT_THAT(Save(*book).RecordsOf(kLinkPart),
              testing::Contains(Record{BrtExternCellError}.U32(2).U8(0x17)));
}

}  // namespace
}  // namespace test
