/*
 * Fills shapes from what the shared drawing reader finds, adding what takes a spreadsheet to know:
 * compiled formulas and macros, links kept by the sheet, VML numbers and statistics. The helper's
 * current part resolves the relationship ids, and its sheet decides where links and counts land.
 * Charts and web extensions are read from their own parts on the way. VML numbers enter the shape
 * index map only for shapes on the sheet's own layer.
 */
#include "filter/drawing/drawing_callback.h"

#include <limits>

#include "filter/drawing/charts.h"
#include "filter/drawing/drawing_values.h"
#include "filter/drawing/read_helper.h"
#include "filter/drawing/shape_reading.h"
#include "filter/vml/shape_index_map.h"
#include "sdk/hyperlinks.h"
#include "sdk/package.h"
#include "sdk/styles.h"
#include "sdk/workbook.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

constexpr u32 kMaxChartSeries = 256;
constexpr WStrView kLinkFieldType = u"TxLink";

// "_x0000_s1025" gives 1025. The prefix alone gives nothing, while the prefix before something
// other than a number gives 0. The limits keep the cast within i32 and turn a negative number into
// 0.
std::optional<i32> VmlNumberOf(WStrView spid) {
  using Limits = std::numeric_limits<i32>;
  if (!spid.starts_with(kVmlIdPrefix) || spid.size() == kVmlIdPrefix.size()) return std::nullopt;
  return static_cast<i32>(LeadingNumber(spid.substr(kVmlIdPrefix.size()), 0, Limits::max()));
}

// The order of the tests decides for a shape that fits several: ink comes before charts, and a
// chart with a 3-D scene counts as a chart.
u32& CounterOf(const drawing::AbstractShape& shape, drawing::ShapeCounts& counts) {
  if (shape.kind == drawing::ShapeKind::Ink) return counts.ink;
  if (shape.graphic->chart) return counts.charts;
  return shape.HasScene3D() ? counts.threeD : counts.ordinary;
}

// Makes the transform on first use, so offset, extent and rotation can be set in whatever order
// they come.
drawing::Transform2D& TransformOf(drawing::AbstractShape& shape) {
  return shape.transform ? *shape.transform : shape.transform.emplace();
}

// An internal target keeps just what follows the first '#': "#Sheet1!A1" gives the location
// "Sheet1!A1", and one without the mark gives an empty link.
Hyperlink LinkTo(const Relationship& relationship) {
  if (relationship.external) return {.address = relationship.target};
  const auto mark = relationship.target.find(u'#');
  return {.location = mark == WStr::npos ? WStr() : relationship.target.substr(mark + 1)};
}

}  // namespace

// The statistics belong to the book, so the counts add up over the callbacks made for its sheets.
KYqDrawingCallback::KYqDrawingCallback(KXlsxDrawingHelper& helper, KShapeIndexMap& shapeIndexes)
    : helper_(helper),
      shapeIndexes_(shapeIndexes),
      statistics_(helper.GetBook().Get<IBookDrawings>().Statistics()) {}

bool KYqDrawingCallback::IsOnSheet(const Shape& shape) const {
  return &shape.Layer() == &helper_.Sheet().Get<ISheetDrawing>().Layer();
}

drawing::AbstractShape& KYqDrawingCallback::createDiagramShape(drawing::ShapeTree& layer,
                                                               Shape* parent) {
  return layer.CreateShape(drawing::ShapeKind::Shape, parent);
}

void KYqDrawingCallback::completeShape(Shape& shape) {
  shape.CheckName(shape.Id());
  ++CounterOf(shape, statistics_.shapesBySheet[helper_.Sheet().Index()]);
  // A shape without a transform is judged by the rectangle of a default one.
  const auto rect = shape.transform.value_or(drawing::Transform2D()).rect;
  if (rect.width == 0 || rect.height == 0) ++statistics_.zeroSizeShapes;
}

drawing::AbstractShape* KYqDrawingCallback::readShape(XmlElement element, drawing::ShapeTree& layer,
                                                      Shape* parent) {
  return ReadShape(element, layer, parent, helper_);
}

void KYqDrawingCallback::removeShape(Shape& shape) { shapeIndexes_.RemoveShape(shape, true); }

void KYqDrawingCallback::setShapeId(Shape& shape, u32 id) {
  // Id 0 counts as none given, and the shape then keeps the id it has.
  shape.SetId(id != 0 ? id : shape.Id());
}

void KYqDrawingCallback::setShapeSpId(Shape& shape, WStrView spid) {
  const auto number = VmlNumberOf(spid);
  if (number && IsOnSheet(shape)) shapeIndexes_.SetEntry2(*number, shape);
}

void KYqDrawingCallback::setShapeOffset(Shape& shape, i64 x, i64 y) {
  auto& rect = TransformOf(shape).rect;
  rect.x = x;
  rect.y = y;
}

void KYqDrawingCallback::setShapeExtent(Shape& shape, i64 width, i64 height) {
  auto& rect = TransformOf(shape).rect;
  rect.width = width;
  rect.height = height;
}

void KYqDrawingCallback::setShapeRotation(Shape& shape, drawing::Angle angle) {
  TransformOf(shape).rotation = angle;
}

void KYqDrawingCallback::setShapeMacro(Shape& shape, WStrView name) {
  shape.macro = helper_.ParseMacro(name);
}

void KYqDrawingCallback::setShapeTextLink(Shape& shape, WStrView text) {
  if (!shape.IsGroup()) shape.textLink = helper_.ParseFormula(text);
}

bool KYqDrawingCallback::readCamera(Shape& shape, XmlElement cameraTool) {
  if (!IsOnSheet(shape)) return false;
  if (const auto range = cameraTool.Attr("cellRange").value_or(WStr()); !range.empty()) {
    shape.cameraRange = helper_.ParseFormula(range);
  }
  const auto spid = cameraTool.Attr("spid").value_or(WStr());
  // An id that is not in the VML form leaves 0 here and makes no entry in the index map.
  shape.cameraVmlId = VmlNumberOf(spid).value_or(0);
  setShapeSpId(shape, spid);
  return true;
}

bool KYqDrawingCallback::readHyperlink(Shape& shape, XmlElement click) {
  const auto id = click.Attr({xmlns::kRelationships, "id"}).value_or(WStr());
  const auto* relationship = helper_.GetCurrentPart()->FindRelationship(id);
  auto link = relationship ? LinkTo(*relationship) : Hyperlink();
  // Set before the comparison, so that a link with nothing but a tooltip is kept.
  link.SetTooltip(click.Attr("tooltip").value_or(WStr()));
  if (link != Hyperlink()) helper_.Sheet().Get<IHyperlinks>().SetShapeLink(shape, std::move(link));
  return true;
}

void KYqDrawingCallback::readTextBox(Shape& shape, XmlElement body) {
  shape.textFrame = drawing::readTextBody(body, *this);
}

std::optional<drawing::TextField> KYqDrawingCallback::readTextBoxFld(XmlElement field) {
  if (field.Attr("type") != kLinkFieldType) return std::nullopt;
  return drawing::TextField{field.Attr("id").value_or(WStr()), WStr(kLinkFieldType)};
}

XlsbFont KYqDrawingCallback::getBaseStyle() { return helper_.GetBook().Get<IStyles>().Font(0); }

void KYqDrawingCallback::readPaletteColor(XlsbColor& color, WStrView index) {
  color = XlsbColor::Indexed(static_cast<u16>(LeadingNumber(index, 0, UINT32_MAX)));
}

void KYqDrawingCallback::readChart(Shape& shape, WStrView relationshipId) {
  if (auto* part = helper_.GetCurrentPart()->FindPart(PartKind::Chart, relationshipId)) {
    // ReadChartPart may answer null, so code that uses the graphic must test its chart.
    shape.graphic.Edit().chart = ReadChartPart(*part, helper_);
  }
}

void KYqDrawingCallback::readSlicer(Shape& shape, WStrView name) {
  shape.graphic.Edit().slicerName = name;
}

void KYqDrawingCallback::readWebExtension(Shape& shape, WStrView relationshipId) {
  if (auto* part = helper_.GetCurrentPart()->FindPart(PartKind::WebExtension, relationshipId)) {
    shape.graphic.Edit().webExtension = drawing::ReadRetainedPart(*part, helper_);
  }
}

void KYqDrawingCallback::readStrRefForChart(chart::ChartReference& reference,
                                            std::span<const WStr> cache) {
  // A cache of several texts, as for a range of cells, has no single text to show and is passed
  // over.
  if (cache.size() == 1) reference.shownText = cache.front();
}

void KYqDrawingCallback::collectChartInfo(u32 series, u32 points, u32 labels) {
  // 300 series add 44 to the excess and 300 to the total. The test keeps the unsigned difference
  // from wrapping.
  if (series > kMaxChartSeries) statistics_.excessChartSeries += series - kMaxChartSeries;
  statistics_.chartSeries += series;
  statistics_.chartPoints += points;
  statistics_.chartLabels += labels;
}

}  // namespace xlsb
