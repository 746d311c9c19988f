/*
 * Feeds hand-made style records to the styles reader and checks what it fills: the host book's
 * fonts, formats and styles, and the lists that lead from a file's numbers to the host's. The
 * fixture holds the book and the import context that Read and FormatOf share, so a test reads
 * first and looks formats up afterwards. File numbers here are places in the record lists, counted
 * from 0, and many expectations are that a damaged or skipped entry does not move the others.
 */
#include "filter/reader/styles_reader.h"

#include <gtest/gtest.h>

#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "host/workbook/styles.h"
#include "sdk/results.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

using Attribute = FormatAttribute;

/// For what the reader leaves to the readers of other parts.
class StylesReader : public testing::Test {
 protected:
  // Adds the record that ends the part, so that a test lists only the records it is about. The
  // result refers to the lists inside context_.
  const xlsb::KImportedStyles& Read(const Records& records) {
    const auto part = CreateMemoryStream(Serialize(records + Records{{BrtEndStyleSheet}}));
    xlsb::KStylesPartHandler(context_).Read(*part);
    return context_.Styles();
  }

  XlsbCellFormat FormatOf(u32 xf) {
    return styles_.CellFormat(context_.Styles().CellXf(xf).format).format;
  }

  // styles_ and context_ are made from book_, so it has to stay the first of the three: built
  // before them and destroyed after them.
  host::Book book_;
  host::Styles& styles_ = book_.Get<host::Styles>();
  xlsb::KXlsbImportContext context_{book_};
};

TEST_F(StylesReader, FirstFontAndFormatAreTheDefaultsAndEqualFormatsAreShared) {
  context_.Styles().FallbackFont();
  const auto& imported =
      Read(Records{FontRecord(u"Arial"), FontRecord(u"Courier"), FontRecord(u"Arial")} +
           CellXfs({{.indent = 1},
                    {.font = 1},
                    {.font = 2, .indent = 1, .flags = 0x9010},
                    {.font = 2, .indent = 1}}));

  EXPECT_EQ(styles_.Font(0).name, u"Arial");
  // A font listed twice keeps its second number, which the runs of a comment may name.
  EXPECT_NE(imported.Font(2), imported.Font(0));
  EXPECT_EQ(styles_.Font(*imported.Font(2)), styles_.Font(0));
  EXPECT_EQ(styles_.FindFont(styles_.Font(0)), 0u);
  // XF 0 becomes format 0 although it has an indent. XF 3 names font 2, which equals font 0, and
  // has the same indent, so it shares format 0. Only XFs 0 to 3 are listed, so 4 gives kNoFormat.
  EXPECT_EQ(imported.CellXf(0).format, 0u);
  EXPECT_EQ(FormatOf(1).font.name, u"Courier");
  EXPECT_EQ(imported.CellXf(1).font, imported.Font(1));
  EXPECT_EQ(imported.CellXf(3).format, 0u);
  // The prefix is the format's own too, so that a cell of any value keeps it.
  EXPECT_TRUE(imported.CellXf(2).quotePrefix);
  EXPECT_TRUE(FormatOf(2).quotePrefix);
  EXPECT_FALSE(imported.CellXf(0).quotePrefix);
  EXPECT_EQ(imported.CellXf(4).format, kNoFormat);
}

// Records without a body still take up a number: the long name is font 2, the fill of kind 9 is
// fill 1. The first XF stands before BrtBeginCellXFs and is not counted, so FormatOf(0) is the
// empty XF and has no trace of the indent 9.
TEST_F(StylesReader, DamagedRecordsKeepTheirIndexesAndBadIndexesFallBack) {
  const auto thinTop = Record{BrtBorder, Hex("00 0100")}.Zeros(48);
  Read(Records{XfRecord({.indent = 9}),
               FontRecord(u"Arial"),
               {BrtFont},
               FontRecord(WStr(40, u'x')),
               {BrtFill},
               Record{BrtFill}.U32(9).Zeros(64),
               {BrtBorder},
               thinTop,
               {BrtBeginCellXFs},
               {BrtXF},
               XfRecord({.font = 2, .fill = 1, .border = 1, .indent = 20}),
               XfRecord({.numberFormat = 300, .font = 9, .fill = 9, .border = 9})});

  EXPECT_EQ(FormatOf(0).alignment.indent, 0);
  EXPECT_EQ(FormatOf(1).font.name, WStr(31, u'x'));
  EXPECT_EQ(FormatOf(1).fill.kind, FillKind{9});
  EXPECT_EQ(FormatOf(1).borders.top.style, LineStyle::Thin);
  EXPECT_EQ(FormatOf(1).alignment.indent, 20);
  XlsbCellFormat plain;
  plain.font = styles_.Font(0);
  plain.flagsAsRead = 0x1010;
  EXPECT_EQ(FormatOf(2), plain);
}

// Seven records give six styles, as the last one names XF 6 and only 0 to 5 exist. The second
// record, built-in number 0, becomes style 0 although another stands before it; the rest keep
// their order.
TEST_F(StylesReader, BuiltInStylesKeepTheFilesNamesAndFlags) {
  constexpr u32 kBuiltIn = 1, kHiddenBuiltIn = 3, kCustomizedBuiltIn = 5;
  const auto& imported = Read(
      Records{FontRecord(u"Arial"), FontRecord(u"Courier")} +
      StyleXfs({{}, {.font = 1}, {}, {}, {}, {}}) +
      CellXfs({{.parent = 0xFFFF}, {.parent = 3}, {.parent = 4}}) +
      Records{StyleRecord(0, kBuiltIn, 53, u""), StyleRecord(1, kBuiltIn, 0, u"Standard"),
              StyleRecord(2, 0, 0, u"comma"), StyleRecord(3, kHiddenBuiltIn, 8, u"Link"),
              StyleRecord(4, kHiddenBuiltIn, 8, u"Link"),
              StyleRecord(5, kCustomizedBuiltIn, 20, u"Input"), StyleRecord(6, 0, 0, u"No XF")});

  ASSERT_EQ(styles_.StyleCount(), 6u);
  EXPECT_EQ(styles_.Style(0).name, u"Standard");
  EXPECT_EQ(styles_.Style(0).format->font.name, u"Arial");
  EXPECT_EQ(styles_.Style(1).name, u"Explanatory Text");
  EXPECT_EQ(styles_.Style(2).category, StyleCategory::NumberFormat);
  EXPECT_FALSE(styles_.Style(2).customized);
  // Both hidden copies stay apart, and each keeps its cells.
  for (const StyleId id : {3u, 4u}) {
    EXPECT_TRUE(styles_.Style(id).hidden);
    EXPECT_EQ(styles_.Style(id).builtIn, BuiltInStyle{8});
    EXPECT_EQ(styles_.Style(id).name, u"Link");
  }
  // A parent is the number of a style XF: 3 and 4 lead to the two Links, which have the same name,
  // flags and built-in number.
  EXPECT_EQ(styles_.CellFormat(imported.CellXf(1).format).style, 3u);
  EXPECT_EQ(styles_.CellFormat(imported.CellXf(2).format).style, 4u);
  EXPECT_TRUE(styles_.Style(5).customized);
  EXPECT_FALSE(styles_.Style(5).hidden);
  EXPECT_EQ(styles_.CellFormat(0).style, 0u);
}

// Number 53 would be called Explanatory Text, but a custom style has that name in other case, so
// the built-in one stays nameless. The custom style comes later in the file, so the name cannot be
// settled while the built-in record is read.
TEST_F(StylesReader, ABuiltInStyleWithoutANameTakesItsOwnUnlessACustomStyleHasIt) {
  constexpr u32 kBuiltIn = 1;
  Read(StyleXfs({{}, {}, {}, {}, {}}) +
       Records{StyleRecord(0, kBuiltIn, 0, u"Normal"), StyleRecord(1, kBuiltIn, 53, u""),
               StyleRecord(2, 0, 0, u"explanatory TEXT"), StyleRecord(3, kBuiltIn, 20, u""),
               StyleRecord(4, 0, 0, u"Mine")});

  ASSERT_EQ(styles_.StyleCount(), 5u);
  EXPECT_EQ(styles_.Style(1).name, u"");
  EXPECT_EQ(styles_.Style(2).name, u"explanatory TEXT");
  EXPECT_EQ(styles_.Style(3).name, u"Input");
}

// An id belongs to the style record after it and is used once, so C gets none. B is the third
// record but the second style kept; ids matched by position would go astray.
TEST_F(StylesReader, AStyleKeepsTheIdBeforeItPastStylesThatAreLeftOut) {
  // GUIDs are stored with their first three fields in little-endian order.
  const Record first{BrtUid, Hex("33221100 5544 7766 8899aabbccddeeff")};
  const Record second{BrtUid, Hex("03020100 0504 0706 08090a0b0c0d0e0f")};
  Read(StyleXfs({{}, {}}) + Records{Record{BrtBeginStyles}.U32(4),
                                    first,
                                    StyleRecord(0, 0, 0, u"A"),
                                    StyleRecord(9, 0, 0, u"No XF"),
                                    second,
                                    StyleRecord(1, 0, 0, u"B"),
                                    StyleRecord(1, 0, 0, u"C"),
                                    {BrtEndStyles}});

  std::map<WStr, std::optional<GUID>> ids;
  for (StyleId id = 0; id < styles_.StyleCount(); ++id) {
    ids[styles_.Style(id).name] = styles_.Style(id).id;
  }
  EXPECT_EQ(ids.at(u"A"), "00112233-4455-6677-8899-AABBCCDDEEFF"_guid);
  EXPECT_EQ(ids.at(u"B"), "00010203-0405-0607-0809-0A0B0C0D0E0F"_guid);
  EXPECT_EQ(ids.at(u"C"), std::nullopt);
  EXPECT_FALSE(ids.contains(u"No XF"));
}

// The first format has a fill colour but no pattern, and its fill comes out solid. Its property 41
// holds a4 00, which is 164 with the low byte first, and so takes the text of BrtFmt 164.
TEST_F(StylesReader, DifferentialFormatsCompleteWhatTheyImply) {
  const auto& imported = Read({
      Record{BrtFmt}.U16(164).Text(u"0.000"),
      DxfRecord({{2, "05ff0000 ff0000ff"}, {21, "01"}, {18, "2000"}, {41, "a400"}}),
      DxfRecord({{38, "0100 3000"}, {10, "0000000000000000 0200"}}),
  });

  const Dxf& full = *imported.FindDxf(0);
  EXPECT_EQ(full.fill.kind, FillKind::Solid);
  EXPECT_EQ(full.fill.background, XlsbColor::Rgb(0xFF0000));
  EXPECT_EQ(full.alignment.indent, 32);
  EXPECT_EQ(full.numberFormat, u"0.000");
  EXPECT_TRUE(full.mask.Has(Attribute::NumberFormat));
  // A text without an id, and a diagonal without a direction, kept only as bytes.
  Dxf textOnly = *imported.FindDxf(1);
  EXPECT_FALSE(textOnly.asRead.empty());
  EXPECT_EQ(textOnly.listedAt, 1u);
  textOnly.asRead.clear();
  textOnly.listedAt.reset();
  EXPECT_EQ(textOnly, Dxf());
}

TEST_F(StylesReader, DifferentialFormatsThatAreCutShortKeepTheirIndexes) {
  const auto cut = [](u16 type) {
    auto record = DxfRecord({{28, "01"}, {5, "05ff0000 ff0000ff"}}, type);
    record.body.pop_back();
    return record;
  };
  const Record oversized{BrtDXF, Hex("0080 0000 0300 1c00 0500 01 1500 ffff 01")};
  const auto& imported =
      Read({cut(BrtDXF), oversized, cut(BrtDxf14), DxfRecord({{29, "01"}}, BrtDxf14)});

  // BrtDXF and BrtDxf14 are numbered apart. A cut BrtDXF leaves an empty format in its place and a
  // cut BrtDxf14 a null one; either way the next keeps number 1.
  EXPECT_TRUE(imported.FindDxf(0)->mask.Empty());
  EXPECT_TRUE(imported.FindDxf(1)->font.italic);
  EXPECT_EQ(imported.FindDxf(2), nullptr);
  EXPECT_EQ(imported.FindExtendedDxf(0), nullptr);
  EXPECT_TRUE(imported.FindExtendedDxf(1)->font.strikeout);
}

// The four records go through the same context, so each after the first is read when another has
// just been refused.
TEST_F(StylesReader, RefusesWhatEveryFormatWouldHaveAHugeCopyOf) {
  constexpr u32 kTooMany = 1025;
  const WStr text(kTooMany, u'0');
  const XfProp stop{4, ToHex(Bytes(18))};
  for (const Record& record : {
           Record{BrtFmt}.U16(164).Text(text),
           Record{BrtFill}.U32(40).Zeros(60).U32(kTooMany).Zeros(16 * kTooMany),
           DxfRecord({{38, ToHex(Record{}.U16(kTooMany).body) + ToHex(AsBytes(text))}}),
           DxfRecord(std::vector(kTooMany, stop)),
       }) {
    EXPECT_EQ(ResultOf([&] { Read({record}); }), kLimitExceeded) << record.type;
  }
}

// 0x35 has bits 0, 2, 4 and 5. As a table's it gives two options and as a pivot table's four,
// while flagsAsRead keeps the whole value in both.
TEST_F(StylesReader, OnlyAPivotTableHasHeaderOptions) {
  const auto client = Record{BrtTableStyleClient}.U16(0x35).Text(u"pivotstyledark28");
  const auto read = [&](bool pivot) {
    return context_.Styles().ApplyTableStyleInfo(xlsb::FieldCursor(client.body), pivot);
  };
  TableStyleInfo expected{
      .style = 221, .firstColumn = true, .rowStripes = true, .flagsAsRead = 0x35};
  EXPECT_EQ(read(false), expected);
  expected.rowHeaders = expected.columnHeaders = true;
  EXPECT_EQ(read(true), expected);
}

TEST(StylesPart, WithoutItsEndFailsTheOpen) {
  auto package = MakePackage();
  auto records = package.RecordsOf(kStylesPart);
  records.pop_back();
  package.Set(kStylesPart, records);
  EXPECT_EQ(ResultOf([&] { Open(package); }), kDamagedPart);
}

}  // namespace
}  // namespace test
