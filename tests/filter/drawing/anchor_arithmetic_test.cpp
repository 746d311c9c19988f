// The filter places a shape by its anchor against any host's rows and columns; these run on a grid
// of their own, with none of our host's drawing code.
#include <algorithm>

#include <gmock/gmock.h>

#include "filter/drawing/anchor_box.h"
#include "filter/drawing/anchor_marker.h"
#include "host/xml/xml_tree.h"
#include "sdk/range.h"
#include "sdk/xml_namespaces.h"

namespace test {
namespace {

using drawing::AnchorType;
using drawing::Placement;
using drawing::ShapeAnchor;

// 609600 EMU, on which the absolute cases rely: x = 609601 lies one unit inside column 1.
constexpr i64 kColumnWidth = 64 * kEmuPerPixel;
// 190500 EMU, so a height of 381000 covers two rows.
constexpr i64 kRowHeight = 20 * kEmuPerPixel;

// All cells have one size, so expected positions can be worked out by hand.
class EvenAxis final : public IAxisMetrics {
 public:
  EvenAxis(i64 size, i32 last) : size_(size), last_(last) {}

  i64 Size(i32 /*index*/) const override { return size_; }
  // An index past the end gives the start of the last cell, and a negative one gives 0.
  i64 Start(i32 index) const override { return std::clamp(index, 0, last_) * size_; }
  CellOffset Locate(i64 position) const override {
    // Only the index is limited, not the offset: position -5 gives {0, -5}, and one past the last
    // cell gives an offset larger than that cell.
    const auto index = static_cast<i32>(std::clamp<i64>(position / size_, 0, last_));
    return {index, position - Start(index)};
  }

 private:
  i64 size_;
  i32 last_;
};

class EvenGrid final : public ISheetMetrics {
 public:
  const IAxisMetrics& Rows() const override { return rows_; }
  const IAxisMetrics& Columns() const override { return columns_; }

 private:
  EvenAxis rows_{kRowHeight, kLastRow};
  EvenAxis columns_{kColumnWidth, kLastColumn};
};

struct Expected {
  drawing::AnchorPoint from;
  drawing::AnchorPoint to;
  Placement placement;
  // The corners from the markup, expected only where from or to had to be corrected; cases that
  // leave it out expect none.
  RareOptional<drawing::AnchorCorners> cornersAsRead;
};

// The outer element is there to declare the prefix. The kind of anchor comes from the argument and
// not from the element's name.
ShapeAnchor Place(const std::string& anchor, AnchorType type) {
  const auto markup =
      "<xdr:a xmlns:xdr='" + std::string(xmlns::kSpreadsheetDrawing) + "'>" + anchor + "</xdr:a>";
  const auto tree = host::ParseXml(AsBytes(markup));
  return xlsb::ComputeFrameRect(host::ElementOf(tree.document_element()), type, EvenGrid());
}

// Offsets are written as given, so a case can use one that is negative or larger than its cell.
std::string Marker(const char* name, int column, i64 columnOffset, int row, i64 rowOffset) {
  return std::string("<xdr:") + name + "><xdr:col>" + std::to_string(column) +
         "</xdr:col><xdr:colOff>" + std::to_string(columnOffset) + "</xdr:colOff><xdr:row>" +
         std::to_string(row) + "</xdr:row><xdr:rowOff>" + std::to_string(rowOffset) +
         "</xdr:rowOff></xdr:" + name + ">";
}

TEST(AnchorArithmetic, EachFormOfAnchorBecomesCellsAndAPlacement) {
  const struct {
    const char* what;
    AnchorType type;
    std::string markup;
    Expected expected;
  } cases[] = {
      {"absolute: from the sheet's corner, by its size",
       AnchorType::Absolute,
       "<xdr:pos x='1000' y='2000'/><xdr:ext cx='500' cy='300'/>",
       {{{0, 1000}, {0, 2000}}, {{0, 1500}, {0, 2300}}, Placement::Absolute}},
      {"absolute, beyond the first cell",
       AnchorType::Absolute,
       "<xdr:pos x='609601' y='2000'/><xdr:ext cx='609600' cy='381000'/>",
       {{{1, 1}, {0, 2000}}, {{2, 1}, {2, 2000}}, Placement::Absolute}},
      {"one cell: the far corner is found from the size",
       AnchorType::OneCell,
       Marker("from", 1, 10, 1, 20) + "<xdr:ext cx='700000' cy='10'/>",
       {{{1, 10}, {1, 20}}, {{2, 10 + 700000 - kColumnWidth}, {1, 30}}, Placement::Move}},
      {"two cell: the corners as they are",
       AnchorType::TwoCell,
       Marker("from", 1, 10, 1, 20) + Marker("to", 3, 5, 4, 0),
       {{{1, 10}, {1, 20}}, {{3, 5}, {4, 0}}, Placement::MoveAndSize}},
      {"two cell, absolute: no offset is negative",
       AnchorType::TwoCell,
       "<xdr:editAs>absolute</xdr:editAs>" + Marker("from", 1, -5, 1, 0) + Marker("to", 2, 3, 2, 0),
       {{{1, 0}, {1, 0}},
        {{2, 3}, {2, 0}},
        Placement::Absolute,
        {{{{1, -5}, {1, 0}}, {{2, 3}, {2, 0}}}}}},
      {"two cell, moving: the far corner stays within its cell",
       AnchorType::TwoCell,
       "<xdr:editAs>oneCell</xdr:editAs>" + Marker("from", 1, 10, 1, 20) +
           Marker("to", 2, -5, 2, 999999),
       {{{1, 10}, {1, 20}},
        {{2, -5}, {2, kRowHeight}},
        Placement::Move,
        {{{{1, 10}, {1, 20}}, {{2, -5}, {2, 999999}}}}}},
      {"a far corner before the near one moves onto it",
       AnchorType::TwoCell,
       Marker("from", 2, 10, 2, 20) + Marker("to", 1, 50, 2, 5),
       {{{2, 10}, {2, 20}},
        {{2, 10}, {2, 20}},
        Placement::MoveAndSize,
        {{{{2, 10}, {2, 20}}, {{1, 50}, {2, 5}}}}}},
  };
  // In the one-cell case the right edge is 609600 + 10 + 700000 = 1309610, which is 90410 into
  // column 2. In the moving case the row offset 999999 is cut to the row's 190500 while the column
  // offset -5 stays; under absolute placement a negative offset becomes 0.
  for (const auto& [what, type, markup, expected] : cases) {
    SCOPED_TRACE(what);
    const auto anchor = Place(markup, type);
    EXPECT_EQ(anchor.type, type);
    EXPECT_EQ(anchor.placement, expected.placement);
    EXPECT_EQ(anchor.from, expected.from);
    EXPECT_EQ(anchor.to, expected.to);
    EXPECT_EQ(anchor.cornersAsRead, expected.cornersAsRead);
  }
}

TEST(AnchorArithmetic, EditAsAndClientDataMatchOnlyTheirExactWords) {
  const auto b2 = Marker("from", 1, 0, 1, 0) + Marker("to", 2, 0, 2, 0);
  const auto oneCell = Place("<xdr:editAs>oneCell</xdr:editAs>" + b2, AnchorType::TwoCell);
  EXPECT_EQ(oneCell.placement, Placement::Move);
  // A word in the wrong case counts as no editAs at all, which for two cells means MoveAndSize.
  const auto capitals = Place("<xdr:editAs>ONECELL</xdr:editAs>" + b2, AnchorType::TwoCell);
  EXPECT_EQ(capitals.placement, Placement::MoveAndSize);

  const auto flags = Place(b2 + "<xdr:clientData fLocksWithSheet='TRUE' fPrintsWithSheet='t'/>",
                           AnchorType::TwoCell);
  // An unknown word reads as false and does not fall back to the default, which is true when
  // clientData is absent, as the last check shows.
  EXPECT_FALSE(flags.locksWithSheet);
  EXPECT_TRUE(flags.printsWithSheet);
  const auto none = Place(b2, AnchorType::TwoCell);
  EXPECT_TRUE(none.locksWithSheet && none.printsWithSheet);
}

TEST(AnchorArithmetic, TheBoxOfAnAnchorAndBack) {
  const EvenGrid grid;
  ShapeAnchor anchor{.from = {{1, 10}, {2, 0}}, .to = {{3, 0}, {2, 100}}};
  // The left edge is one column plus 10 and the right edge three columns, so the width is two
  // columns less 10. Both corners lie in row 2, so the height is the offset 100.
  EXPECT_EQ(xlsb::AnchorBox(anchor, grid),
            (drawing::Rect{kColumnWidth + 10, 2 * kRowHeight, 2 * kColumnWidth - 10, 100}));

  // Of two cells an offset ends with its cell; a one-cell anchor's far corner was given by size.
  anchor.to = {{3, 2 * kColumnWidth}, {2, 100}};
  // The offset of two columns is cut to one, so the right edge is at column 4: 4 - 1 = 3 columns,
  // less 10.
  EXPECT_EQ(xlsb::AnchorBox(anchor, grid).width, 3 * kColumnWidth - 10);
  anchor.type = AnchorType::OneCell;
  // Uncut, the right edge is at 3 + 2 = 5 columns, which leaves 4 columns less 10.
  EXPECT_EQ(xlsb::AnchorBox(anchor, grid).width, 4 * kColumnWidth - 10);

  ShapeAnchor placed{.placement = Placement::Absolute};
  // The box reaches from 2.5 to 3.5 columns and from 7 to one row plus 7, so both corners fall in
  // the middle of a column. The placement is not touched.
  xlsb::SetAnchorBox(placed, {kColumnWidth * 5 / 2, 7, kColumnWidth, kRowHeight}, grid);
  EXPECT_EQ(placed.from, (drawing::AnchorPoint{{2, kColumnWidth / 2}, {0, 7}}));
  EXPECT_EQ(placed.to, (drawing::AnchorPoint{{3, kColumnWidth / 2}, {1, 7}}));
  EXPECT_EQ(placed.placement, Placement::Absolute);
}

}  // namespace
}  // namespace test
