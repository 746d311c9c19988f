/*
 * Turns raw property bytes into differential formats, puts them on the writer's list and compares
 * the BrtDXF records that come out with the expected bytes. FromFile decodes a record and keeps
 * its bytes, while Decode drops them so that the record has to be built again. The formats go into
 * dxfs_, the list that Written saves through env_, so what a test adds to one is what it reads
 * from the other.
 */
#include "filter/writer/dxf_writer.h"

#include <gtest/gtest.h>

#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/xf_props_decoder.h"
#include "filter/core/imported_styles.h"
#include "filter/writer/dxf_list.h"
#include "filter/writer/writer_env.h"
#include "host/workbook/book.h"
#include "tests/support/styles_fixture.h"

namespace test {
namespace {

using xlsb::DxfKind;

const std::string kRed = "05000000ff0000ff";
const std::string kBlue = "050000000000ffff";

class DxfWriter : public testing::Test {
 protected:
  Dxf FromFile(const Record& record) {
    return xlsb::DecodeXfProps(xlsb::FieldCursor(record.body), xlsb::KImportedStyles(book_))
        .value();
  }

  /// The same format as if it were made in the host.
  Dxf Decode(const std::vector<XfProp>& props) {
    Dxf format = FromFile(DxfRecord(props));
    // With the bytes of the file left in, the writer could give them back as they stand, and a
    // test of the order or ids of the properties would prove nothing.
    format.asRead.clear();
    return format;
  }

  Records Written() {
    const auto stream = CreateMemoryStream();
    xlsb::KXlsbRecordWriter out(*stream);
    xlsb::WriteDxfs(env_, out);
    out.Finish();
    return AllOf(ParseRecords(ReadAll(*stream)), BrtDXF);
  }

  host::Book book_;
  xlsb::KXlsbWriterEnv env_{book_};
  xlsb::KDxfList& dxfs_ = env_.Dxfs();
};

TEST_F(DxfWriter, EachKindKeepsItsOwnPropertiesInAscendingOrder) {
  const std::vector<XfProp> all = {
      {0, "05"},
      {1, kRed},
      {2, kBlue},
      {5, kRed},
      {6, kRed + "0100"},
      {7, kRed + "0200"},
      {8, kBlue + "0300"},
      {9, kBlue + "0400"},
      {10, kRed + "0500"},
      {11, kRed + "0600"},
      {12, kBlue + "0700"},
      {13, "00"},
      {14, "01"},
      {15, "02"},
      {16, "01"},
      {17, "2d"},
      {18, "0300"},
      {19, "02"},
      {20, "01"},
      {22, "01"},
      {24, "0200 4100 4200"},
      {25, "bc02"},
      {26, "2100"},
      {27, "0200"},
      {28, "01"},
      {29, "00"},
      {34, "cc"},
      {35, "02"},
      {36, "f0000000"},
      {37, "00"},
      {38, "0200 3000 7800"},
      {41, "b000"},
      {43, "00"},
      {44, "01"},
  };
  const auto without = [&](std::vector<u32> types, std::string numberFormatId) {
    auto props = all;
    std::erase_if(props, [&](const XfProp& prop) { return std::ranges::count(types, prop.type); });
    for (auto& prop : props) {
      if (prop.type == 41) prop.dataHex = numberFormatId;
    }
    return DxfRecord(props);
  };
  const Dxf format = Decode(all);
  dxfs_.Append(DxfKind::Complete, format);
  dxfs_.AddDxf(format);
  dxfs_.Append(DxfKind::TableStyleElement, format);

  // The first two formats lose 11 and 12, while the table style's keeps them and loses seven
  // others. Equal number format text still gets an id per entry: b000 is 176 in little-endian
  // order, b100 is 177.
  EXPECT_EQ(Written(), (Records{without({11, 12}, "b000"), without({11, 12}, "b100"),
                                without({10, 13, 14, 38, 41, 43, 44}, "")}));
}

TEST_F(DxfWriter, FormatsFromAFileComeBackAsItSpelledThemUntilTheyChange) {
  // From a file: a theme background without a pattern, a font colour with the index byte that
  // Excel gives an RGB colour, bold and italic.
  const Record themed{BrtDXF, Hex("0080 0000 0400 0200 0c00 07046566 dce6f1ff 0500 0c00 05ff0000 "
                                  "ff0000ff 1900 0600 bc02 1c00 0500 01")};
  // No new-border flag, the properties out of their order, and a custom id for a built-in text.
  const auto numberFormat = [](std::string id) {
    // Properties 41 (0x29), 38 (0x26) and 15 (0x0f) stand in falling order, so a record built anew
    // in ascending order would differ from this one.
    return Record{BrtDXF, Hex("0000 0000 0300 2900 0600 " + id +
                              " 2600 0c00 0400 3000 2e00 3000 3000" + " 0f00 0500 00")};
  };
  // An id that the book does not know, and no text.
  const Record unknownId{BrtDXF, Hex("0000 0000 0100 2900 0600 c800")};
  const Dxf format = FromFile(themed);
  dxfs_.AddDxf(format);
  dxfs_.Append(DxfKind::Complete, format);
  dxfs_.Append(DxfKind::TableStyleElement, format);
  dxfs_.AddDxf(FromFile(numberFormat("a400")));
  dxfs_.AddDxf(FromFile(unknownId));
  // The copy still carries the bytes of the file, which now contradict its font; the writer has to
  // notice this and not repeat them.
  Dxf changed = format;
  changed.font.italic = false;
  dxfs_.AddDxf(changed);

  const Records written = Written();
  ASSERT_EQ(written.size(), 6u);
  // The built-in format of that text has the id 2.
  const Records asRead = {themed, themed, themed, numberFormat("0200"), unknownId};
  EXPECT_EQ(Records(written.begin(), written.begin() + 5), asRead);
  EXPECT_NE(written[5], themed);
  Dxf saved = FromFile(written[5]);
  // The record read back has new bytes of its own; levelling asRead leaves only the formatting to
  // compare.
  saved.asRead = changed.asRead;
  EXPECT_EQ(saved, changed);
}

TEST_F(DxfWriter, GradientStopsKeepTheirOrder) {
  const auto path = Record{}.U32(1).F64(0).F64(0.1).F64(0.2).F64(0.3).F64(0.4);
  std::vector<XfProp> props = {{3, ToHex(path.body)}};
  // All forty stops share the property type 4, at 0, 0.025 and so on to 0.975, so sorting by type
  // has to leave equal types in their order.
  for (int stop = 0; stop < 40; ++stop) {
    props.push_back({4, ToHex(Record{}.U16(0).F64(stop / 40.0).Raw(kRed).body)});
  }
  props.push_back({25, "bc02"});
  dxfs_.AddDxf(Decode(props));
  EXPECT_EQ(Written(), Records{DxfRecord(props)});
}

TEST_F(DxfWriter, OnlyConditionalFormatsShareAnIndex) {
  const Dxf italic = Decode({{28, "01"}});
  const Dxf italicNotBold = Decode({{25, "9001"}, {28, "01"}});
  // Append takes a new place each time, while AddDxf looks for an equal format that it added
  // itself: italic goes to 0 by Append, to 1 by AddDxf, and is found again at 1. A stated weight
  // of 400 (9001) differs from none, so the second format gets 2.
  EXPECT_EQ(dxfs_.Append(DxfKind::Complete, italic), 0u);
  EXPECT_EQ(dxfs_.AddDxf(italic), 1u);
  EXPECT_EQ(dxfs_.AddDxf(italicNotBold), 2u);
  EXPECT_EQ(dxfs_.AddDxf(italic), 1u);
  EXPECT_EQ(dxfs_.Append(DxfKind::Complete, italic), 3u);
}

// A colour filter read from a file names a listed format, which a save makes again from the fill.
TEST_F(DxfWriter, AFormatMadeHereTakesTheFirstListedRecordOfItsBytesThatIsLeft) {
  const auto red = DxfRecord({{0, "01"}, {1, kRed}, {2, "05000000000000ff"}});
  const auto italic = DxfRecord({{28, "01"}});
  DxfListAsRead listed;
  for (const auto& record : {red, italic, red}) listed.Add(record.body, {});
  book_.Get<IStyles>().SetListedDxfs(std::move(listed), {});
  XlsbFill solid;
  solid.kind = FillKind::Solid;
  solid.foreground = XlsbColor::Rgb(0xFF0000);

  // The listed records are red, italic, red. The first fill takes 0, the second passes over the
  // italic one and takes 2, and the third finds none left and is added at 3.
  EXPECT_EQ(dxfs_.AppendFill(solid), 0u);
  EXPECT_EQ(dxfs_.AppendFill(solid), 2u);
  EXPECT_EQ(dxfs_.AppendFill(solid), 3u);
  EXPECT_EQ(Written(), (Records{red, italic, red, red}));
}

TEST_F(DxfWriter, ColorConditionsSpellOutBothColors) {
  XlsbFill solid;
  solid.kind = FillKind::Solid;
  solid.foreground = XlsbColor::Rgb(0xFF0000);
  dxfs_.AppendFill({});
  dxfs_.AppendFill(solid);
  dxfs_.Append(DxfKind::AutomaticColorCondition, {});
  dxfs_.AppendFontColor(XlsbColor::Rgb(0x0000FF));

  // Even the empty fill names both colours, and the solid one without a background gets an
  // explicit one.
  EXPECT_EQ(Written(), (Records{
                           DxfRecord({{0, "00"}, {1, "03400000000000ff"}, {2, "03410000ffffffff"}}),
                           DxfRecord({{0, "01"}, {1, kRed}, {2, "05000000000000ff"}}),
                           DxfRecord({{0, "01"}, {1, "0000000000000000"}, {2, "03410000ffffffff"}}),
                           DxfRecord({{5, kBlue}}),
                       }));
}

}  // namespace
}  // namespace test
