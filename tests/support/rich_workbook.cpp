/*
 * Assembles one package out of many small features. The pivot fixture makes the base from the
 * sheets, rules, links and sparklines of `Workbook()`; `RichWorkbook()` then adds the shared
 * strings and runs each `Add...` function on the same package. The pieces depend on each other
 * through plain values: relationship ids, the index of a shared string and the name of the second
 * sheet must agree between the functions that write them and those that refer to them.
 */
#include "tests/support/rich_workbook.h"

#include "platform/storage.h"
#include "tests/support/cell_fixture.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/history_fixture.h"
#include "tests/support/pivot_fixture.h"

namespace test {
namespace {

// Its sheet is reference 0, so it needs the `ReferenceToSheet(0)` in `Workbook()`. Both the
// defined name and the sparkline use it.
constexpr auto kFirstRowOfSheet = "3b 0000 00000000 00000000 00c0 03c0";

Record& NoTexts(Record& record, int count) {
  while (count-- > 0) record.NoText();
  return record;
}

// The BrtCellIsst cell holds index 0, the only item of the shared strings that `RichWorkbook()`
// adds.
Records Cells() {
  return {
      RowHeader(0), CellRecord(BrtCellIsst, 0).U32(0), CellRecord(BrtCellReal, 1).F64(1.5),
      RowHeader(1), FormulaCell(0, 1, kFormulaOne),    CellRecord(BrtCellSt, 1).Text(u"inline")};
}

Records Rules() {
  // The 3 is the size in bytes of the tokens of `kFormulaOne`, which this record announces ahead
  // of its text and formulas. Another formula needs another number here.
  auto format = Record{BrtBeginCFRule}.U32(2).U32(1).U32(kNone).U32(1).Zeros(14).U32(3).Zeros(8);
  auto validation = Record{BrtDVal}.U32(0x21).U32(1).Rfx(0, 9, 1, 1).Text(u"Stop");
  return Nest(Record{BrtBeginConditionalFormatting}.U32(1).U32(0).U32(1).Rfx(0, 9, 0, 0),
              Nest(format.NoText().Formula(kFormulaOne), {}, BrtEndCFRule),
              BrtEndConditionalFormatting) +
         Nest(Record{BrtBeginDVals}.Zeros(14).U32(1),
              {NoTexts(validation, 3).Formula(kFormulaOne).Formula({})}, BrtEndDVals);
}

// The future-record wrapper BrtFRTBegin to BrtFRTEnd encloses all the groups, so a reader that
// doesn't know sparklines can skip them as a whole.
Records Sparklines() {
  auto group = Record{BrtBeginSparklineGroup}.U32(0).U16(0x3004);
  for (int colour = 0; colour < 8; ++colour) group.Raw("05000000 ff0000ff");
  auto line = Record{BrtSparkline}.U32(6).U32(1).U32(2).U32(1).Rfx(3, 3, 4, 4);
  // Both sizes, 15 and 0, stand before the tokens here. `Record::Formula` would put the second one
  // after them, so the fields are written one by one.
  line.U32(1).U32(2).U32(Hex(kFirstRowOfSheet).size()).U32(0).Raw(kFirstRowOfSheet);
  const auto lines = Nest({BrtBeginSparklines}, {line}, BrtEndSparklines);
  const auto groups = Nest(group.Zeros(16).F64(1).U32(0), lines, BrtEndSparklineGroup);
  return Nest(Record{BrtFRTBegin}.U32(0x0E02),
              Nest({BrtBeginSparklineGroups}, groups, BrtEndSparklineGroups), BrtFRTEnd);
}

// The texts "drawing" and "vml" are relationship ids, which `AddDrawing` and
// `AddCommentAndControl` give to the parts they add to the first sheet. The sheet "Other" must
// exist for the hyperlink here and for the formula of the chart.
WorkbookFixture Workbook() {
  const Records links = {
      Record{BrtHLink}.Rfx(0, 0, 0, 0).Text(u"").Text(u"Other!A1").Text(u"Tip").Text(u"Link"),
      Record{BrtDrawing}.Text(u"drawing"), Record{BrtLegacyDrawing}.Text(u"vml")};
  auto name = Record{BrtName}.U32(0).U8(0).U32(kNone).Text(u"Sales").Formula(kFirstRowOfSheet);
  return {.sheets = {{.cells = Cells(), .after = Rules() + links + Sparklines()}, {u"Other"}},
          .afterSheets = ReferenceToSheet(0) + Records{name.NoText()}};
}

void AddTable(Package& package) {
  // One column wide, rows 4 to 8 counted from 0, to match the single column that BrtBeginListCols
  // announces below.
  auto list = Record{BrtBeginList}.Rfx(4, 8, 0, 0).U32(0).U32(1).U32(1).Zeros(8);
  // These six are absent format indexes, not texts: NoText() writes FFFFFFFF, the same four bytes
  // as `kNone`. The same goes for the three in the column below.
  NoTexts(list, 6).U32(0).Text(u"Items").Text(u"Items");
  auto column = Record{BrtBeginListCol}.U32(1).U32(0);
  NoTexts(column, 3).U32(0).NoText().Text(u"Item");
  const auto columns = Nest(Record{BrtBeginListCols}.U32(1),
                            Nest(NoTexts(column, 4), {}, BrtEndListCol), BrtEndListCols);
  package.Add(kSheetPart, PartKind::Table, "xl/tables/table1.bin",
              Nest(NoTexts(list, 4), columns, BrtEndList));
}

// The ids 'image' and 'chart' inside the drawing's XML have to equal those of the two parts
// related to it below. Drawing and chart are separate documents, so each declares the prefix `c`
// for itself.
void AddDrawing(Package& package) {
  const std::string chart = "http://schemas.openxmlformats.org/drawingml/2006/chart";
  const auto prefix = " xmlns:c='" + chart + "'";
  AddPart(package, kSheetPart, "drawing", "drawing", kDrawingPart, "application/xml",
          "<xdr:wsDr" + kDrawingPrefixes + ">" + Anchored(Group(Sp("Star"))) +
              Anchored(Pic("<a:blip r:embed='image'/>")) +
              Anchored(Frame(chart, "<c:chart" + prefix + " r:id='chart'/>")) + "</xdr:wsDr>");
  AddPart(package, kDrawingPart, "image", "image", "xl/media/image1.png", "image/png", kPng);
  AddPart(package, kDrawingPart, "chart", "chart", "xl/charts/chart1.xml", "application/xml",
          "<c:chartSpace" + prefix + "><c:ser><c:val><c:numRef><c:f>Other!$B$1</c:f></c:numRef>" +
              "</c:val></c:ser></c:chartSpace>");
}

// The note needs both halves: a VML shape for its box and a comment record for its text, which
// meet at the same cell. The checkbox has only its shape.
void AddCommentAndControl(Package& package) {
  AddPart(package, kSheetPart, "vml", "vmlDrawing", "xl/drawings/vmlDrawing1.vml", "text/xml", R"(
      <xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:x="urn:schemas-microsoft-com:office:excel">
        <v:shape id="_x0000_s1025" type="#_x0000_t202"><x:ClientData ObjectType="Note">
          <x:Row>0</x:Row><x:Column>0</x:Column></x:ClientData></v:shape>
        <v:shape id="_x0000_s1026" type="#_x0000_t201"><x:ClientData ObjectType="Checkbox">
          <x:Anchor>2, 0, 0, 0, 4, 0, 1, 0</x:Anchor><x:FmlaLink>$B$1</x:FmlaLink></x:ClientData></v:shape>
      </xml>)");
  // The zeros give author 0, who is "Ann" in the list below, and the range of cell A1. That is the
  // cell in the Row and Column of the Note shape, so move both together.
  const auto comment = Nest(Record{BrtBeginComment}.Zeros(36),
                            {Record{BrtCommentText}.U8(0).Text(u"Note")}, BrtEndComment);
  const auto authors =
      Nest({BrtBeginCommentAuthors}, {Record{BrtCommentAuthor}.Text(u"Ann")}, BrtEndCommentAuthors);
  package.Add(
      kSheetPart, PartKind::Comments, "xl/comments1.bin",
      Nest({BrtBeginComments}, authors + Nest({BrtBeginCommentList}, comment, BrtEndCommentList),
           BrtEndComments));
}

// The project is built as a storage tree first and then written as a compound file into memory,
// because the package takes the bytes of a part.
void AddMacros(Package& package) {
  const auto project = StgCreateDocfile();
  WriteAll(*project->CreateStorage(u"VBA")->CreateStream(u"dir"), BytesOf("modules"));
  const auto file = CreateMemoryStream();
  WriteCompoundFile(*project, *file);
  package.Add(kWorkbookPart, PartKind::VbaProject, "xl/vbaProject.bin", ReadAll(*file));
  package.Add(kWorkbookPart, PartKind::CommandBar, "xl/attachedToolbars.bin", "toolbars");
}

// Takes the history from a separate shared package: every part under xl/revisions/ and the links
// that lead to one. The other parts of that package stay behind, since this one has its own
// workbook and sheets.
void AddHistory(Package& package) {
  const auto shared = MakeSharedPackage({{FormulaChange(kFormulaOne), 1, 1}});
  const auto isHistory = [](std::string_view name) { return name.starts_with("xl/revisions/"); };
  for (const auto& [source, links] : shared.links) {
    // A copy, because the id may be cleared below while `shared` is const.
    for (auto link : links) {
      if (!isHistory(link.target)) continue;
      package.parts[link.target] = shared.parts.at(link.target);
      package.contentTypes[link.target] = shared.contentTypes.at(link.target);
      // An id from the other package's workbook could repeat one already used here. Links between
      // history parts keep theirs, as the copied parts may refer to them by id.
      if (!isHistory(source)) link.id.clear();
      package.Relate(source, link);
    }
  }
}

// An empty source relates a part to the package itself, as for the core properties and the custom
// UI; the others belong to the workbook.
void AddXmlParts(Package& package) {
  package.Add("", PartKind::CoreProperties, "docProps/core.xml",
              "<coreProperties xmlns:dc='http://purl.org/dc/elements/1.1/'>"
              "<dc:title>Rich</dc:title></coreProperties>");
  package.Add("", PartKind::CustomUi, "customUI/customUI.xml", "<customUI/>");
  package.Add(kWorkbookPart, PartKind::CustomXml, "customXml/item1.xml", "<data>1</data>");
  package.Add(kWorkbookPart, PartKind::Theme, "xl/theme/theme1.xml",
              "<a:theme" + kDrawingPrefixes + "><a:themeElements/></a:theme>");
}

}  // namespace

Package RichWorkbook() {
  auto package = MakePivotPackage({.workbook = Workbook()});
  package.Add(kWorkbookPart, PartKind::SharedStrings, kSharedStringsPart,
              Nest(Record{BrtBeginSst}.U32(1).U32(1), {StringItem(u"Rich", {{1, 0}})}, BrtEndSst));
  // The list works only while all these functions have the same signature. They add to the
  // workbook and first sheet made above, so the base has to come first.
  for (const auto add :
       {AddTable, AddDrawing, AddCommentAndControl, AddMacros, AddHistory, AddXmlParts}) {
    add(package);
  }
  return package;
}

}  // namespace test
