#include <gtest/gtest.h>

#include "sdk/number_formats.h"
#include "sdk/results.h"
#include "sdk/styles.h"
#include "sdk/table_styles.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

constexpr u32 kBuiltIn = 1;
constexpr XfFields kStyleXf{.parent = 0xFFFF};

Records SavedStyles(const Records& records) {
  const auto saved = Resave(PackageWithStyles(records));
  EXPECT_EQ(Resave(saved).RecordsOf(kStylesPart), saved.RecordsOf(kStylesPart))
      << "a second save changes the styles";
  return saved.RecordsOf(kStylesPart);
}

Record PatternFill(u32 pattern, std::string_view colors) {
  return Record{BrtFill}.U32(pattern).Raw(colors).Zeros(48);
}

// A group of records that Excel 2010 added to the styles part.
Records Extension(const Records& inside, u32 version = 0x0E02) {
  return Records{Record{BrtFRTBegin}.U32(version)} + inside + Records{{BrtFRTEnd}};
}

Records ExtendedDxfs(const Records& formats) {
  return Records{Record{BrtBeginDxF14s}.U32(0).U32(formats.size())} + formats +
         Records{{BrtEndDxf14s}};
}

// The slicer styles, of which `name` has the one element.
Records SlicerStyles(WStrView defaultStyle, WStrView name, const Record& element) {
  return {{BrtBeginStyleSheetExt14},
          Record{BrtBeginSlicerStyles}.U32(0).Text(defaultStyle),
          Record{BrtBeginSlicerStyle}.U32(0).Text(name),
          {BrtBeginSlicerStyleElements},
          element,
          {BrtEndSlicerStyleElements},
          {BrtEndSlicerStyle},
          {BrtEndSlicerStyles},
          {BrtEndStyleSheetExt14}};
}

// An element of a slicer style that wears the differential format `dxf`.
Record SlicerStyleElement(u32 dxf) { return Record{BrtSlicerStyleElement}.U32(0).U32(30).U32(dxf); }

TEST(StylesWriter, PlainBookHasTheGroupsThatExcelNeedsAndNoOther) {
  const std::vector<u16> expected = {BrtBeginStyleSheet,
                                     BrtBeginFonts,
                                     BrtFont,
                                     BrtEndFonts,
                                     BrtBeginFills,
                                     BrtFill,
                                     BrtFill,
                                     BrtEndFills,
                                     BrtBeginBorders,
                                     BrtBorder,
                                     BrtEndBorders,
                                     BrtBeginCellStyleXFs,
                                     BrtXF,
                                     BrtEndCellStyleXFs,
                                     BrtBeginCellXFs,
                                     BrtXF,
                                     BrtEndCellXFs,
                                     BrtBeginStyles,
                                     BrtStyle,
                                     BrtEndStyles,
                                     BrtBeginDXFs,
                                     BrtEndDXFs,
                                     BrtBeginTableStyles,
                                     BrtEndTableStyles,
                                     BrtEndStyleSheet};
  EXPECT_EQ(TypesOf(SavedStyles({})), expected);
}

TEST(StylesWriter, CellFormatComesBackWhole) {
  const auto font =
      Record{BrtFont, Hex("1801 0a00 bc02 0200 22 03 cc 00 05000040112233ff 00")}.Text(u"Courier");
  const auto fill = PatternFill(5, "030a0000ff0000ff 05000000445566ff");
  const Record border{BrtBorder, Hex("03 0100 030c00000000ffff 0200 0000000000000000"
                                     "0300 05000000010203ff 0d00 0000000000000000"
                                     "0600 05000000040506ff")};
  XfFields xf{.parent = 1,
              .numberFormat = 200,
              .font = 1,
              .fill = 0,
              .border = 0,
              .rotation = 135,
              .indent = 20,
              // With bits that mean nothing: bit 9 of the flags and those after the groups.
              .flags = 0xEBDE,
              .groups = 0x5AEB};
  const auto saved = SavedStyles(
      Records{Record{BrtFmt}.U16(200).Text(u"0.0x"), FontRecord(u"Arial"), font, fill, border} +
      StyleXfs({{.parent = 0xFFFF, .fill = 9, .border = 9},
                {.parent = 0xFFFF, .font = 1, .fill = 9, .border = 9, .groups = 0x3D}}) +
      CellXfs({{.fill = 9, .border = 9}, xf}) +
      Records{StyleRecord(1, 0, 0, u"Mine"), StyleRecord(0, kBuiltIn, 0, u"Normal")});

  // The format keeps its id, by which the records of pivot tables know it alone.
  EXPECT_EQ(AllOf(saved, BrtFmt), Records{Record{BrtFmt}.U16(200).Text(u"0.0x")});
  EXPECT_EQ(AllOf(saved, BrtFont), (Records{FontRecord(u"Arial"), font}));
  EXPECT_EQ(AllOf(saved, BrtFill).at(2), fill);
  EXPECT_EQ(AllOf(saved, BrtBorder).at(1), border);
  EXPECT_EQ(Block(saved, BrtBeginCellStyleXFs, BrtEndCellStyleXFs),
            StyleXfs({{.parent = 0xFFFF, .groups = 0x18},
                      {.parent = 0xFFFF, .font = 1, .groups = 0x3D}}));
  xf.fill = 2;
  xf.border = 1;
  EXPECT_EQ(Block(saved, BrtBeginCellXFs, BrtEndCellXFs), CellXfs({{}, xf}));
}

TEST(StylesWriter, SolidAndGradientFillsComeBack) {
  const auto gradient = [](u32 type, std::array<double, 5> geometry,
                           std::string_view colors = "0000000000000000 0000000000000000") {
    auto record = Record{BrtFill}.U32(40).Raw(colors).U32(type);
    for (const double value : geometry) record.F64(value);
    return record.U32(2).Raw("05000000112233ff").F64(0).Raw("05000000445566ff").F64(0.75);
  };
  const Records fills = {
      PatternFill(0, "0000000000000000 0000000000000000"),
      PatternFill(17, "0000000000000000 0000000000000000"),
      PatternFill(1, "03410000ffffffff 03400000000000ff"),
      gradient(0, {45, 0, 0, 0, 0}),
      gradient(1, {0, 0.1, 0.2, 0.3, 0.4}),
      // Fields that the kind of fill does not use, filled: the edges of a linear gradient, the
      // angle of one from the centre, and a gradient's fields after a pattern's colours.
      gradient(0, {90, 0.5, 0.5, 0.25, 0.25}),
      gradient(1, {30, 0.1, 0.2, 0.3, 0.4}),
      // The colours of a pattern, which a gradient does not show.
      gradient(0, {45, 0, 0, 0, 0}, "03400000000000ff 03160000c0c0c0ff"),
      Record{BrtFill}
          .U32(1)
          .Raw("03410000ffffffff 03400000000000ff")
          .U32(1)
          .F64(45)
          .Zeros(32)
          .U32(1),
      // A solid fill shows neither system colour, but they tell the fills apart.
      PatternFill(1, "03400000000000ff 03410000ffffffff"),
      PatternFill(1, "03160000c0c0c0ff 03410000ffffffff"),
      PatternFill(1, "03160000c0c0c0ff 03400000000000ff"),
  };
  std::vector<XfFields> xfs(1);
  for (u32 fill = 2; fill < fills.size(); ++fill) xfs.push_back({.fill = fill});
  const auto saved = SavedStyles(fills + CellXfs(xfs));
  EXPECT_EQ(AllOf(saved, BrtFill), fills);
}

TEST(StylesWriter, FillsThatNoFormatWearsKeepTheirPlaces) {
  // As Excel listed them: white on white, which no format wears, before the white fill in use,
  // and that one listed twice.
  const Records fills = {
      PatternFill(0, "03400000000000ff 03410000ffffffff"),
      PatternFill(17, "03400000000000ff 03410000ffffffff"),
      PatternFill(1, "03090000ffffffff 03090000ffffffff"),
      PatternFill(1, "03090000ffffffff 03400000000000ff"),
      PatternFill(1, "03090000ffffffff 03400000000000ff"),
  };
  const auto saved = SavedStyles(fills + StyleXfs({kStyleXf}) + CellXfs({{}, {.fill = 3}}) +
                                 Records{StyleRecord(0, kBuiltIn, 0, u"Normal")});
  EXPECT_EQ(AllOf(saved, BrtFill), fills);
  EXPECT_EQ(AllOf(saved, BrtXF).back(), XfRecord({.fill = 3}));
}

TEST(StylesWriter, TheTwoFillsExcelTakesForGrantedKeepTheColoursTheFileGaveEach) {
  // No fill whose background names the window colour, then the grey one in the default colours,
  // and the grey one worn by a format.
  const Records fills = {
      PatternFill(0, "03400000000000ff 03090000ffffffff"),
      PatternFill(17, "03400000000000ff 03410000ffffffff"),
      PatternFill(1, "03090000ffffffff 03400000000000ff"),
  };
  const Records xfs = CellXfs({{}, {.fill = 1}, {.fill = 2}});
  const auto saved = SavedStyles(fills + StyleXfs({kStyleXf}) + xfs +
                                 Records{StyleRecord(0, kBuiltIn, 0, u"Normal")});
  EXPECT_EQ(AllOf(saved, BrtFill), fills);
  EXPECT_EQ(Block(saved, BrtBeginCellXFs, BrtEndCellXFs), xfs);
}

TEST(StylesWriter, FontsFillsBordersAndPaletteKeepWhatTheFileNames) {
  // As Excel writes them: a weight between normal and bold, the default character set, an outlined
  // face and the colour of tooltips; the system's colours in the two fills that every book has,
  // and in sides with and without a line; the palette's fourth byte 0.
  const auto font = [](std::string_view fields, WStrView name) {
    return Record{BrtFont, Hex(fields)}.Text(name);
  };
  const Records fonts = {
      font("c800 0000 9001 0000 00 02 00 00 05000000112233ff 00", u"Arial"),
      font("a000 1000 5802 0000 00 02 01 00 03510000000000ff 00", u"Tahoma"),
      font("dc00 2000 8403 0100 01 00 86 00 03400000000000ff 00", u"Arial"),
      // Two of the flags that mean nothing, which Excel sets in some fonts, and the unused byte.
      font("f000 0500 9001 0000 01 02 86 5a 070a0000 0000ffff 00", u"Calibri"),
  };
  const Records fills = {
      PatternFill(0, "03400000000000ff 03410000ffffffff"),
      PatternFill(17, "03400000000000ff 03410000ffffffff"),
  };
  const std::string noLine = "0000 03000000000000ff";
  const std::string line = "0100 03400000000000ff";
  // Flags and bytes that mean nothing, filled.
  const std::string oddLine = "015a 03400000000000ff";
  const std::string realNoLine = "0000 0100000000000000";
  const Records borders = {
      {BrtBorder, Hex("00" + noLine + noLine + noLine + noLine + noLine)},
      {BrtBorder, Hex("00" + line + line + line + line + noLine)},
      {BrtBorder, Hex("f4" + oddLine + oddLine + oddLine + oddLine + "005a 03400000000000ff")},
      // A diagonal down, then up, without a line, with the sides of a real file.
      {BrtBorder, Hex("01" + realNoLine + realNoLine + realNoLine + realNoLine + realNoLine)},
      {BrtBorder,
       Hex("02" + realNoLine + realNoLine + realNoLine + realNoLine + "0000 05000000112233ff")},
      // A diagonal in no direction with a line, which draws nothing.
      {BrtBorder, Hex("00" + noLine + noLine + noLine + noLine + "0400 05000000112233ff")},
  };
  Records palette = {{BrtBeginColorPalette}, {BrtBeginIndexedColors}};
  for (u32 i = 0; i < 64; ++i) {
    palette.push_back(Record{BrtIndexedColor}.U8(i).U8(2 * i).U8(0).U8(0));
  }
  // A colour of the user's in the place of the third, which is red by default.
  palette[4] = {BrtIndexedColor, Hex("dd080600")};
  palette.insert(palette.end(), {{BrtEndIndexedColors}, {BrtEndColorPalette}});

  const auto saved = SavedStyles(fonts + fills + borders + StyleXfs({kStyleXf}) +
                                 CellXfs({{},
                                          {.font = 1},
                                          {.font = 2, .border = 1},
                                          {.border = 2},
                                          {.border = 3},
                                          {.border = 4},
                                          {.border = 5}}) +
                                 Records{StyleRecord(0, kBuiltIn, 0, u"Normal")} + palette);
  EXPECT_EQ(AllOf(saved, BrtFont), fonts);
  EXPECT_EQ(AllOf(saved, BrtFill), fills);
  EXPECT_EQ(AllOf(saved, BrtBorder), borders);
  EXPECT_EQ(Block(saved, BrtBeginColorPalette, BrtEndColorPalette).size(), palette.size());
  const auto colors = AllOf(saved, BrtIndexedColor);
  ASSERT_EQ(colors.size(), 64u);
  EXPECT_EQ(colors[1], palette[3]);
  EXPECT_EQ(colors[2], palette[4]);
  EXPECT_EQ(colors[8], palette[10]);
  EXPECT_EQ(colors[63], palette[65]);
}

TEST(StylesWriter, AFormatWhoseFillOrBorderThePartLacksAppliesNone) {
  constexpr u32 kAppliesBordersAndFill = 0x18;
  const auto saved =
      SavedStyles(Records{FontRecord(u"Arial"), PatternFill(0, "03400000000000ff 03410000ffffffff"),
                          Record{BrtBorder}.Zeros(51)} +
                  StyleXfs({kStyleXf}) +
                  CellXfs({{}, {.fill = 7, .border = 7, .groups = kAppliesBordersAndFill}}) +
                  Records{StyleRecord(0, kBuiltIn, 0, u"Normal")});
  const auto xfs = AllOf(Block(saved, BrtBeginCellXFs, BrtEndCellXFs), BrtXF);
  ASSERT_EQ(xfs.size(), 2);
  EXPECT_EQ(xfs[1].body[14] & kAppliesBordersAndFill, 0);
}

TEST(StylesWriter, ColorsKeepTheBytesThatTheFileSpelledThemIn) {
  // As Excel writes them: an RGB colour with the index byte 0xFF, a theme colour with a tint and
  // the red, green and blue that Excel rounded in its own way, and an indexed colour without them.
  const std::string rgb = "05ff0000ffc000ff";
  const std::string theme = "070432338ea9dbff";
  const std::string indexed = "0140000000000000";
  const auto font = [](const std::string& color) {
    return Record{BrtFont, Hex("dc00 0000 9001 0000 00 02 00 00" + color + "00")}.Text(u"Arial");
  };
  const Records fonts = {font(theme), font(rgb), font(indexed)};
  const Record fill = PatternFill(1, theme + rgb);
  const Record border{BrtBorder, Hex("00 0100" + rgb + "0100" + theme + "0000" + indexed + "0000" +
                                     indexed + "0000" + indexed)};
  const auto records = fonts + Records{fill, border} + StyleXfs({kStyleXf}) +
                       CellXfs({{}, {.font = 1, .fill = 2, .border = 1}, {.font = 2}}) +
                       Records{StyleRecord(0, kBuiltIn, 0, u"Normal")};
  const auto saved = SavedStyles(records);
  EXPECT_EQ(AllOf(saved, BrtFont), fonts);
  EXPECT_EQ(AllOf(saved, BrtFill).at(2), fill);
  EXPECT_EQ(AllOf(saved, BrtBorder).at(1), border);

  // A colour that the host changes no longer has the bytes of the file.
  const auto book = Open(PackageWithStyles(records));
  auto& styles = book->Get<IStyles>();
  StyledFormat changed = styles.CellFormat(0);
  changed.format.font.color.value = 5;
  changed.format.font.color.tint = 0;
  styles.AddCellFormat(changed);
  const auto written = AllOf(Save(*book).RecordsOf(kStylesPart), BrtFont);
  ASSERT_EQ(written.size(), 4u);
  const auto& body = written[3].body;
  EXPECT_EQ(Bytes(body.begin() + 12, body.begin() + 16), Hex("07050000"));
}

// Formats that differ in their indent alone, of fills and borders whose colours differ in the bytes
// beside a theme colour alone: each keeps the bytes of its own.
TEST(StylesWriter, FormatsKeepTheirPartsAsTheFileSpeltThem) {
  const std::string theme = "070432338ea9dbff";
  const std::string otherBytes = "0704323311223300";
  const Records fills = {
      PatternFill(0, "03400000000000ff 03410000ffffffff"),
      PatternFill(17, "03400000000000ff 03410000ffffffff"),
      PatternFill(1, theme + theme),
      PatternFill(1, otherBytes + theme),
  };
  const auto border = [](const std::string& color) {
    return Record{BrtBorder, Hex("00 0100" + color + "0100" + color + "0000" + color + "0000" +
                                 color + "0000" + color)};
  };
  const Records borders = {border(theme), border(otherBytes)};
  const auto saved =
      SavedStyles(fills + borders + StyleXfs({kStyleXf}) +
                  CellXfs({{}, {.fill = 2, .indent = 1}, {.fill = 3, .border = 1, .indent = 2}}) +
                  Records{StyleRecord(0, kBuiltIn, 0, u"Normal")});
  EXPECT_EQ(AllOf(saved, BrtFill), fills);
  // After the border without lines that the default format's is not.
  const auto savedBorders = AllOf(saved, BrtBorder);
  ASSERT_EQ(savedBorders.size(), 3u);
  EXPECT_EQ(savedBorders[1], borders[0]);
  EXPECT_EQ(savedBorders[2], borders[1]);
  const auto savedXfs = AllOf(saved, BrtXF);
  ASSERT_EQ(savedXfs.size(), 4u);
  EXPECT_EQ(savedXfs[2], XfRecord({.fill = 2, .border = 1, .indent = 1}));
  EXPECT_EQ(savedXfs[3], XfRecord({.fill = 3, .border = 2, .indent = 2}));
}

TEST(StylesWriter, BuiltInNumberFormatsKeepTheirIdsUnlessTheFileRedefinesThem) {
  std::vector<XfFields> xfs;
  for (u32 id = 0; id < kBuiltinNumberFormatCount; ++id) xfs.push_back({.numberFormat = id});
  const auto saved = SavedStyles(Records{Record{BrtFmt}.U16(14).Text(u"d.m.y")} + CellXfs(xfs));

  xfs[14].numberFormat = 176;
  EXPECT_EQ(Block(saved, BrtBeginCellXFs, BrtEndCellXFs), CellXfs(xfs));
  std::vector<u32> defined;
  for (const auto& format : AllOf(saved, BrtFmt)) defined.push_back(format.body[0]);
  EXPECT_EQ(defined, (std::vector<u32>{5, 6, 7, 8, 23, 24, 25, 26, 41, 42, 43, 44, 176}));
}

TEST(StylesWriter, FontsMarkedAsKnownStaySo) {
  const Records fonts = {Record{BrtBeginFonts}.U32(1),
                         FontRecord(u"Arial"),
                         Record{BrtACBegin, Hex("0100 020e0080")},
                         {BrtKnownFonts},
                         {BrtACEnd},
                         {BrtEndFonts}};
  EXPECT_EQ(Block(SavedStyles(fonts), BrtBeginFonts, BrtEndFonts), fonts);
}

TEST(StylesWriter, AUsersNumberFormatStaysTheUsersEvenWithTheTextOfABuiltInOne) {
  const Records formats = {Record{BrtFmt}.U16(167).Text(u"mmss.0"),
                           Record{BrtFmt}.U16(170).Text(u"h:mm")};
  // The last XF takes built-in 20, "h:mm" too, and stays apart from the one that takes the user's.
  const auto saved = SavedStyles(formats + CellXfs({{},
                                                    {.numberFormat = 167},
                                                    {.numberFormat = 170},
                                                    {.numberFormat = 45},
                                                    {.numberFormat = 20}}));
  EXPECT_EQ(AllOf(saved, BrtFmt), formats);
  EXPECT_EQ(Block(saved, BrtBeginCellXFs, BrtEndCellXFs), CellXfs({{},
                                                                   {.numberFormat = 167},
                                                                   {.numberFormat = 170},
                                                                   {.numberFormat = 45},
                                                                   {.numberFormat = 20}}));
}

TEST(StylesWriter, ACurrencyOfAnotherLocaleKeepsItsBuiltInId) {
  const auto rubles = Record{BrtFmt}.U16(6).Text(uR"(#,##0"р.";[Red]\-#,##0"р.")");
  const auto saved = SavedStyles(Records{rubles} + CellXfs({{}, {.numberFormat = 6}}));
  EXPECT_EQ(AllOf(saved, BrtFmt), Records{rubles});
  EXPECT_EQ(Block(saved, BrtBeginCellXFs, BrtEndCellXFs), CellXfs({{}, {.numberFormat = 6}}));
}

TEST(StylesWriter, OfUnusedNumberFormatsOnlyTheUsersAreKept) {
  const auto format = [](u32 id, WStrView text) { return Record{BrtFmt}.U16(id).Text(text); };
  EXPECT_EQ(AllOf(SavedStyles({format(5, u"0 €"), format(164, u"0.0x")}), BrtFmt),
            Records{format(164, u"0.0x")});
}

TEST(StylesWriter, NoStyleIsLostToAnotherOfItsName) {
  const Records styles = {
      StyleRecord(0, kBuiltIn, 0, u"Standard"),
      StyleRecord(1, 0, 0, u"Normal"),
      StyleRecord(2, kBuiltIn, 1, u"RowLevel_1", 0),
      StyleRecord(3, kBuiltIn, 1, u"RowLevel_2", 1),
      StyleRecord(4, 0, 0, u"Comma"),
      // Hidden copies of a built-in style, and one that the user changed.
      StyleRecord(5, 3, 8, u"Hyperlink"),
      StyleRecord(6, 3, 8, u"Hyperlink"),
      StyleRecord(7, 5, 20, u"Input"),
      // Flags that mean nothing, filled, of a built-in style and of the user's own.
      StyleRecord(8, 0x8011, 4, u"Currency"),
      StyleRecord(9, 0x7f40, 0, u"Mine"),
  };
  EXPECT_EQ(AllOf(SavedStyles(StyleXfs(std::vector(10, kStyleXf)) + styles), BrtStyle), styles);
}

// A zero is one more character of a style's name, of a built-in style's too.
TEST(StylesWriter, AStyleKeepsTheCharactersAfterAZeroInItsName) {
  using namespace std::string_view_literals;
  const Records styles = {
      {BrtStyle, Hex("00000000 0100 00 ff 06000000 4e006f0000006d0061006c00")},
      StyleRecord(1, 0, 0, u"A\0B"sv),
  };
  EXPECT_EQ(AllOf(SavedStyles(StyleXfs(std::vector(2, kStyleXf)) + styles), BrtStyle), styles);
}

TEST(StylesWriter, StylesKeepTheirIds) {
  const auto withId = [](std::string_view version, std::string_view id) {
    return Records{{BrtACBegin, Hex(version)}, {BrtUid, Hex(id)}, {BrtACEnd}};
  };
  const Records styles =
      Records{Record{BrtBeginStyles}.U32(3)} +
      withId("0100 02110080", "00000000 05000000 00000000 01000000") +
      Records{StyleRecord(0, kBuiltIn, 0, u"Normal"), StyleRecord(1, 0, 0, u"A")} +
      withId("0100 02110080", "00000000 00000000 00000000 00000000") +
      Records{StyleRecord(2, 0, 0, u"B"), {BrtEndStyles}};
  const Records tableStyles = Records{Record{BrtBeginTableStyles}
                                          .U32(1)
                                          .Text(u"TableStyleMedium2")
                                          .Text(u"PivotStyleLight16")} +
                              withId("0100 01110080", "70d210bc 0aeaaa48 9d1d876c 3fd58db2") +
                              Records{Record{BrtBeginTableStyle}.U16(4).U32(1).Text(u"Mine"),
                                      Record{BrtTableStyleElement}.U32(0).U32(1).U32(0),
                                      {BrtEndTableStyle},
                                      {BrtEndTableStyles}};
  const auto saved = SavedStyles(
      StyleXfs(std::vector(3, kStyleXf)) + styles +
      Records{Record{BrtBeginDXFs}.U32(1), DxfRecord({{28, "01"}}), {BrtEndDXFs}} + tableStyles);
  EXPECT_EQ(Block(saved, BrtBeginStyles, BrtEndStyles), styles);
  EXPECT_EQ(Block(saved, BrtBeginTableStyles, BrtEndTableStyles), tableStyles);
}

TEST(StylesWriter, StylesKeepTheOrderOfTheirList) {
  // As Excel listed them: a style of the user's before "Normal", each with its id, and the
  // built-in ones with 0xFF in the place of the level of an outline.
  const auto withId = [](std::string_view id) {
    return Records{{BrtACBegin, Hex("0100 02110080")}, {BrtUid, Hex(id)}, {BrtACEnd}};
  };
  const Records styles =
      Records{Record{BrtBeginStyles}.U32(3)} + withId("00000000 05000000 00000000 00000000") +
      Records{StyleRecord(1, 0, 0, u"Indented")} + withId("00000000 00000000 00000000 00000000") +
      Records{StyleRecord(0, kBuiltIn, 0, u"Normal", 0xFF),
              StyleRecord(2, kBuiltIn, 3, u"Comma", 0xFF),
              {BrtEndStyles}};
  const auto saved = SavedStyles(StyleXfs(std::vector(3, kStyleXf)) + styles);
  EXPECT_EQ(Block(saved, BrtBeginStyles, BrtEndStyles), styles);
}

TEST(StylesWriter, AHostsStyleIsBuiltInByItsName) {
  const auto book =
      Open(PackageWithStyles(StyleXfs({kStyleXf}) + Records{StyleRecord(0, 0, 0, u"normal")}));
  CellStyle percent;
  percent.name = u"Percent";
  book->Get<IStyles>().AddStyle(percent);
  EXPECT_EQ(
      AllOf(Save(*book).RecordsOf(kStylesPart), BrtStyle),
      (Records{StyleRecord(0, kBuiltIn, 0, u"normal"), StyleRecord(1, kBuiltIn, 5, u"Percent")}));
}

TEST(StylesWriter, AFontThatNoIndexReachesFailsTheSave) {
  const auto book = Open(MakePackage());
  auto& styles = book->Get<IStyles>();
  StyledFormat last;
  for (u32 rgb = 0; styles.FontCount() <= 0x10000; ++rgb) {
    last.format.font.color = XlsbColor::Rgb(rgb);
    styles.AddFont(last.format.font);
  }
  styles.AddCellFormat(last);
  EXPECT_EQ(ResultOf([&] { Save(*book); }), kLimitExceeded);
}

TEST(StylesWriter, ThemeFontsHaveTheFirstFaceOfTheirSchemeAndTinyOnesAreRaised) {
  const auto minor = [](u32 height, WStrView name) {
    return Record{BrtFont}.U16(height).Raw("0000 9001").Zeros(14).U8(2).Text(name);
  };
  EXPECT_EQ(
      AllOf(SavedStyles({FontRecord(u"Arial"), minor(200, u"Aptos"), minor(5, u"Other")}), BrtFont),
      (Records{FontRecord(u"Arial"), minor(200, u"Aptos"), minor(20, u"Aptos")}));
}

TEST(StylesWriter, ChangedPaletteAndRecentColorsShareOneGroup) {
  const Record grey{BrtIndexedColor, Hex("101112ff")};
  const auto palette = [&](size_t count) {
    return Records{{BrtBeginIndexedColors}} + Records(count, grey) + Records{{BrtEndIndexedColors}};
  };
  const Records recent = {
      {BrtBeginMRUColors}, {BrtMRUColor, Hex("05000000d5bcdcff")}, {BrtEndMRUColors}};
  const auto group = [](const Records& content) {
    return Records{{BrtBeginColorPalette}} + content + Records{{BrtEndColorPalette}};
  };
  const auto saved = [&](const Records& content) {
    return Block(SavedStyles(group(content)), BrtBeginColorPalette, BrtEndColorPalette);
  };

  EXPECT_EQ(saved(palette(0)), Records{});
  // The first eight colours are the file's as much as the others; the rest keep their defaults.
  const auto firstEight = AllOf(saved(palette(8)), BrtIndexedColor);
  ASSERT_EQ(firstEight.size(), 64u);
  EXPECT_EQ(firstEight[0], grey);
  EXPECT_EQ(firstEight[7], grey);
  EXPECT_EQ(firstEight[8].body, Hex("000000ff"));
  EXPECT_EQ(saved(recent), group(recent));
  const auto colors = AllOf(saved(palette(70) + recent), BrtIndexedColor);
  ASSERT_EQ(colors.size(), 64u);
  EXPECT_EQ(colors[2], grey);
  EXPECT_EQ(colors[8], grey);
  EXPECT_EQ(colors[63], grey);
}

TEST(StylesWriter, RecentColorsComeBackAsTheFileSpelledThem) {
  // An RGB colour with the index byte that Excel gives it, and a theme colour.
  const Records recent = {{BrtBeginMRUColors},
                          {BrtMRUColor, Hex("05ff000066ff33ff")},
                          {BrtMRUColor, Hex("07040000ffffffff")},
                          {BrtEndMRUColors}};
  const Records group = Records{{BrtBeginColorPalette}} + recent + Records{{BrtEndColorPalette}};
  EXPECT_EQ(Block(SavedStyles(group), BrtBeginColorPalette, BrtEndColorPalette), group);

  // A colour chosen in the host, and one whose bytes no longer give it.
  const auto book = Open(PackageWithStyles({}));
  auto& styles = book->Get<IStyles>();
  styles.AddRecentColor({0xFF112233});
  styles.AddRecentColor({0xFF445566, Hex("05ff000066ff33ff")});
  EXPECT_EQ(
      AllOf(Save(*book).RecordsOf(kStylesPart), BrtMRUColor),
      (Records{{BrtMRUColor, Hex("05000000112233ff")}, {BrtMRUColor, Hex("05000000445566ff")}}));
}

TEST(StylesWriter, DifferentialFormatKeepsTheIdOfItsNumberFormatThatNoOtherFormatHas) {
  // "0.x" by an id that no format of the book has, "0.y" by one that another text has.
  const auto dxf = [](const char* letter, const char* id) {
    return DxfRecord({{38, std::string("0300 3000 2e00 ") + letter}, {41, id}});
  };
  const Records dxfs = {
      Record{BrtBeginDXFs}.U32(2), dxf("7800", "a900"), dxf("7900", "aa00"), {BrtEndDXFs}};
  const auto saved = SavedStyles(Records{Record{BrtFmt}.U16(170).Text(u"0.0")} + dxfs);
  EXPECT_EQ(AllOf(saved, BrtDXF), (Records{dxf("7800", "a900"), dxf("7900", "b000")}));
}

TEST(StylesWriter, DifferentialFormatsKeepTheFilesListAndItsIndexes) {
  // A format that nothing uses, and two equal ones of which the second is used.
  const Records dxfs = {
      Record{BrtBeginDXFs}.U32(4),
      DxfRecord({{25, "bc02"}}),
      DxfRecord({{0, "01"}, {1, "05ff0000ff0000ff"}}),
      DxfRecord({{0, "01"}, {1, "05ff0000ff0000ff"}}),
      DxfRecord({{28, "01"}}),
      {BrtEndDXFs},
  };
  const Records tableStyles = {
      Record{BrtBeginTableStyles}.U32(2).Text(u"TableStyleMedium2").Text(u"PivotStyleLight16"),
      Record{BrtBeginTableStyle}.U16(4).U32(2).Text(u"Mine"),
      Record{BrtTableStyleElement}.U32(0).U32(1).U32(3),
      Record{BrtTableStyleElement}.U32(1).U32(1).U32(2),
      {BrtEndTableStyle},
      // Excel counts the slicer style's element too.
      Record{BrtBeginTableStyle}.U16(0).U32(2).Text(u"Slice"),
      Record{BrtTableStyleElement}.U32(1).U32(1).U32(2),
      {BrtEndTableStyle},
      {BrtEndTableStyles},
  };
  const auto extendedDxfs =
      ExtendedDxfs({DxfRecord({{29, "01"}}, BrtDxf14), DxfRecord({{28, "01"}}, BrtDxf14)});
  const auto element = SlicerStyleElement(1);
  const auto saved = SavedStyles(dxfs + tableStyles + Extension(extendedDxfs) +
                                 Extension(SlicerStyles(u"SlicerStyleLight1", u"Slice", element)));
  EXPECT_EQ(Block(saved, BrtBeginDXFs, BrtEndDXFs), dxfs);
  EXPECT_EQ(Block(saved, BrtBeginTableStyles, BrtEndTableStyles), tableStyles);
  EXPECT_EQ(Block(saved, BrtBeginDxF14s, BrtEndDxf14s), extendedDxfs);
  EXPECT_EQ(AllOf(saved, BrtSlicerStyleElement), Records{element});
}

// The bytes of a format whose last property claims more than the record holds, or that holds more
// than its properties, as in a damaged file, are no record that a reader takes: the format is
// saved from what could be read of it.
TEST(StylesWriter, ADifferentialFormatThatRunsPastItsRecordIsWrittenAnew) {
  for (const auto* damaged :
       {"0080 0000 0200 1c00 0500 01 ff7f 2000 0101", "0080 0000 0100 1c00 0500 01 00000000"}) {
    const Records dxfs = {Record{BrtBeginDXFs}.U32(1), {BrtDXF, Hex(damaged)}, {BrtEndDXFs}};
    EXPECT_EQ(Block(SavedStyles(dxfs), BrtBeginDXFs, BrtEndDXFs),
              (Records{Record{BrtBeginDXFs}.U32(1), DxfRecord({{28, "01"}}), {BrtEndDXFs}}))
        << damaged;
  }
}

TEST(StylesWriter, DifferentialFormatsKeepTheirIdsOfTheBuiltInRange) {
  // As Excel wrote them for pivot tables: the text of a format of id 27 or 34 in another locale,
  // which the book has no format of; the second is the text of the book's format 44.
  const WStr accounting = uR"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))";
  const auto dxf = [](u32 id, WStrView text) {
    Record record{BrtDXF, Hex("0000 0000 0200 2900 0600")};
    record.U16(id).U16(0x26).U16(6 + 2 * text.size()).U16(text.size());
    return record.Raw(ByteView(reinterpret_cast<const u8*>(text.data()), 2 * text.size()));
  };
  const Records dxfs = {
      Record{BrtBeginDXFs}.U32(2),
      dxf(27, uR"(d/m/yyyy\ hh:mm)"),
      dxf(34, accounting),
      {BrtEndDXFs},
  };
  const Record format{Record{BrtFmt}.U16(44).Text(accounting)};
  const auto saved = SavedStyles(Records{{BrtBeginFmts, Hex("01000000")}, format, {BrtEndFmts}} +
                                 CellXfs({{}, {.numberFormat = 44}}) + dxfs);
  EXPECT_EQ(AllOf(saved, BrtFmt), Records{format});
  EXPECT_EQ(Block(saved, BrtBeginDXFs, BrtEndDXFs), dxfs);
}

TEST(StylesWriter, TableAndSlicerStylesComeBackWithTheirFormats) {
  const auto element = [](u32 type, u32 stripe, u32 dxf) {
    return Record{BrtTableStyleElement}.U32(type).U32(stripe).U32(dxf);
  };
  const Records dxfs = {
      Record{BrtBeginDXFs}.U32(3),
      DxfRecord({{25, "bc02"}}),
      DxfRecord({{11, "05000000112233ff 0100"}, {12, "0000000000000000 0200"}}),
      DxfRecord({{28, "01"}}),
      {BrtEndDXFs},
  };
  const Records tableStyles = {
      Record{BrtBeginTableStyles}.U32(2).Text(u"Mine").Text(u"PivotStyleMedium9"),
      // The flags that mean nothing, filled.
      Record{BrtBeginTableStyle}.U16(0x8095).U32(2).Text(u"Mine"),
      element(0, 1, 1),
      element(5, 3, 0),
      {BrtEndTableStyle},
      // Excel counts the slicer style's element too.
      Record{BrtBeginTableStyle}.U16(0).U32(2).Text(u"Slice"),
      element(1, 1, 2),
      {BrtEndTableStyle},
      {BrtEndTableStyles},
  };
  const auto future = Extension(ExtendedDxfs({DxfRecord({{29, "01"}}, BrtDxf14)})) +
                      Extension(SlicerStyles(u"Slice", u"Slice", SlicerStyleElement(0)));
  const auto records = dxfs + tableStyles + future;

  EXPECT_EQ(Open(PackageWithStyles(records))->Get<ITableStyles>().Find(u"Slice"), 286u);
  EXPECT_EQ(Block(SavedStyles(records), BrtBeginDXFs, BrtEndStyleSheet),
            records + Records{{BrtEndStyleSheet}});
}

// As Excel 2013 writes them, after the slicer styles; the formats that the custom style's parts
// name are of the extended list, and keep their places there.
TEST(StylesWriter, TimelineStylesComeBackWithTheFormatsThatTheyName) {
  constexpr u32 kExcel2013 = 0x0F03;
  const auto element = [](u32 type, u32 dxf) {
    return Record{BrtTimelineStyleElement}.U32(0).U32(type).U32(dxf);
  };
  const auto extendedDxfs =
      ExtendedDxfs({DxfRecord({{29, "01"}}, BrtDxf14), DxfRecord({{28, "01"}}, BrtDxf14)});
  const Records timelines = {
      {BrtBeginTimelineStylesheetExt15},
      Record{BrtBeginTimelineStyles}.U32(0).Text(u"Dates"),
      Record{BrtBeginTimelineStyle}.U32(0).Text(u"Dates"),
      {BrtBeginTimelineStyleElements},
      element(3, 1),
      element(0, 0),
      {BrtEndTimelineStyleElements},
      {BrtEndTimelineStyle},
      {BrtEndTimelineStyles},
      {BrtEndTimelineStylesheetExt15},
  };
  const auto records =
      Extension(extendedDxfs) +
      Extension(SlicerStyles(u"SlicerStyleLight1", u"Slice", SlicerStyleElement(0))) +
      Extension(timelines, kExcel2013);
  EXPECT_EQ(Block(SavedStyles(records), BrtFRTBegin, BrtEndStyleSheet),
            records + Records{{BrtEndStyleSheet}});
}

// Nearly every file that Excel 2013 wrote holds the group only to name the default style.
TEST(StylesWriter, TheDefaultTimelineStyleComesBackWithoutAnyOther) {
  const Records timelines = {
      {BrtBeginTimelineStylesheetExt15},
      Record{BrtBeginTimelineStyles}.U32(0).Text(u"TimeSlicerStyleLight1"),
      {BrtEndTimelineStyles},
      {BrtEndTimelineStylesheetExt15},
  };
  const auto saved = SavedStyles(Extension(timelines, 0x0F03));
  EXPECT_EQ(Block(saved, BrtBeginTimelineStylesheetExt15, BrtEndTimelineStylesheetExt15),
            timelines);
  EXPECT_TRUE(AllOf(saved, BrtBeginSlicerStyles).empty()) << "the file had no slicer styles";
}

}  // namespace
}  // namespace test
