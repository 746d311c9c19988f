/*
 * Keeps a chart as the XML tree it was read from, with an index of the formula references in it,
 * and saves it by printing that tree. ReadChart parses the part, and Read then collects the
 * references, the pivot source, the user shapes and the other relationships. exportChart puts the
 * current formulas into the tree, makes its temporary changes through TreeEdits and prints. Entry
 * i of references_ belongs to entry i of referenceElements_, so the two must keep the same length
 * and order.
 */
#include "sdk/chart.h"

#include "host/drawing/markup.h"
#include "host/drawing/relations.h"
#include "host/drawing/user_shapes.h"
#include "platform/mapping.h"
#include "sdk/drawing_callback.h"
#include "sdk/package.h"

namespace host {
namespace {

using chart::ChartReference;
using chart::ReferenceRole;

/// By the elements of a series that a reference lies in; the outermost decides.
constexpr auto kRoles = MakeMapping<std::string_view, ReferenceRole>({
    {"tx", ReferenceRole::SeriesName},
    {"cat", ReferenceRole::Categories},
    {"xVal", ReferenceRole::Categories},
    {"val", ReferenceRole::Values},
    {"yVal", ReferenceRole::Values},
    {"bubbleSize", ReferenceRole::BubbleSizes},
    {"datalabelsRange", ReferenceRole::DataLabelsRange},
    {"dLbls", ReferenceRole::DataLabel},
    {"trendline", ReferenceRole::Other},
    {"errBars", ReferenceRole::Other},
});

bool HoldsReference(std::string_view local) { return local == "f" || local == "sqref"; }

/// The values that are cached beside a reference to texts.
std::vector<WStr> CachedTexts(pugi::xml_node strRef) {
  std::vector<WStr> texts;
  // A missing strCache is a null node, which has no children, so the result is then empty.
  for (const auto point : ChildNamed(strRef, "strCache")) {
    if (LocalName(point) == "pt") texts.push_back(ElementOf(ChildNamed(point, "v")).Text());
  }
  return texts;
}

/// Finds the references of a chart, and counts what it shows, in one walk.
class ChartIndexer {
 public:
  explicit ChartIndexer(drawing::DrawingReadCallback& callback) : callback_(callback) {}

  void Index(pugi::xml_node root) {
    // The walk starts outside any series and without a role. The totals are reported once, after
    // it ends, even when they are all 0.
    Visit(root, {});
    callback_.collectChartInfo(series_, points_, labels_);
  }

  std::vector<ChartReference> references;
  std::vector<pugi::xml_node> elements;

 private:
  /// What the elements around one make of a reference in it.
  struct Place {
    std::optional<u32> series;
    // Looked for only inside a series, and kept once it is found.
    std::optional<ReferenceRole> role;
  };

  // `place` is passed by value, so what one child adds to it does not reach its siblings. In a
  // series of order 2, the path ser, val, numRef, f gives Values of series 2. In ser, dLbls, dLbl,
  // tx, strRef, f the role is settled at dLbls, and the inner tx does not turn it into SeriesName.
  void Visit(pugi::xml_node element, Place place) {
    const auto local = LocalName(element);
    series_ += local == "ser";
    points_ += local == "pt";
    labels_ += local == "dLbl";
    // A series starts with a fresh place that has no role yet. Without an order, or with one that
    // is not a number, the series counts as 0.
    if (local == "ser") place = {ChildNamed(element, "order").attribute("val").as_uint()};
    if (place.series && !place.role) place.role = kRoles.Forward(local);
    if (HoldsReference(local)) AddReference(element, place);
    for (const auto child : element) Visit(child, place);
  }

  void AddReference(pugi::xml_node element, const Place& place) {
    // Both lists grow here together, which keeps their indexes equal.
    elements.push_back(element);
    auto& reference = references.emplace_back(ChartReference{
        place.role.value_or(ReferenceRole::Other), place.series, {ElementOf(element).Text()}});
    const auto source = element.parent();
    // True for a reference such as that of a title, in the path tx, strRef, f. `source` is then
    // the strRef, which also holds the cached texts that the callback receives.
    const bool isText = LocalName(source.parent()) == "tx" && element == source.first_child();
    if (isText && reference.role != ReferenceRole::SeriesName) {
      callback_.readStrRefForChart(reference, CachedTexts(source));
    }
  }

  drawing::DrawingReadCallback& callback_;
  u32 series_ = 0;
  u32 points_ = 0;
  u32 labels_ = 0;
};

class Chart final : public chart::KCTChart {
 public:
  Chart(pugi::xml_document tree, ISheet& sheet) : tree_(std::move(tree)), userShapes_(sheet) {}

  std::span<ChartReference> References() override { return references_; }
  drawing::ShapeTree& UserShapes() override { return userShapes_.Layer(); }

  void Read(drawing::IKDrawingHelper& helper) {
    ChartIndexer indexer(helper.GetDrawingCallback());
    indexer.Index(Root());
    references_ = std::move(indexer.references);
    referenceElements_ = std::move(indexer.elements);
    pivotSource = ElementOf(ChildNamed(ChildNamed(Root(), "pivotSource"), "name")).Text();

    const auto shapesId = TextAttribute(UserShapesOf(Root()), RelationshipAttribute("id"));
    userShapesCarried_ = !ReadUserShapes(shapesId, helper);
    for (const auto& relationship : helper.GetCurrentPart()->Relationships()) {
      // User shapes that were read get a new part on saving, so their old relationship is left out
      // here. A malformed part is resolved like the other relationships and travels with them.
      if (userShapesCarried_ || relationship.id != shapesId)
        relations_.Resolve(relationship, helper);
    }
  }

  void exportChart(drawing::IKWriteDrawingHelper& helper) override {
    // These formulas stay in the tree after the save, unlike the edits below. That does no harm,
    // since each save sets every one of them again from references_.
    for (size_t i = 0; i < references_.size(); ++i) {
      referenceElements_[i].text().set(ToXmlText(references_[i].formula.text).c_str());
    }
    // The tree stays as it was read, for the next save: what the saved part says otherwise is
    // put back once it is printed.
    TreeEdits edits;
    // `edits` lives until the function ends, so its changes are undone only after the tree is
    // printed, and also when a step on the way throws.
    Relations::Rewrite(Root(), relations_.Issue(helper), edits);
    WritePivotSource(edits);
    if (!userShapesCarried_) WriteUserShapes(edits, helper);
    WriteXmlPart(*helper.GetCurrentPart()->GetStream(), Root());
  }

 private:
  pugi::xml_node Root() const { return tree_.document_element(); }

  static pugi::xml_node UserShapesOf(pugi::xml_node root) { return ChildNamed(root, "userShapes"); }

  /// False when their part is malformed.
  bool ReadUserShapes(WStrView id, drawing::IKDrawingHelper& helper) {
    auto* part = helper.GetCurrentPart()->FindPart(PartKind::ChartUserShapes, id);
    // A part that is absent or may not be entered counts as read, so it is not carried. Unless
    // shapes are added later, the next save finds none and leaves the userShapes element out.
    if (!part || !helper.CanEnter(*part)) return true;
    const drawing::PartScope scope(helper, *part);
    return userShapes_.Read(helper);
  }

  void WritePivotSource(TreeEdits& edits) const {
    const auto element = ChildNamed(Root(), "pivotSource");
    // The removal is an edit, so the element is back after the save and can take a name that is
    // set later. The name itself is written for good, as the next save writes the current one
    // anyway.
    if (pivotSource.empty()) {
      if (element) edits.Remove(element);
    } else {
      ChildNamed(element, "name").text().set(ToXmlText(pivotSource).c_str());
    }
  }

  void WriteUserShapes(TreeEdits& edits, drawing::IKWriteDrawingHelper& helper) {
    const auto found = UserShapesOf(Root());
    if (!found) return;
    if (UserShapes().Shapes().empty()) {
      edits.Remove(found);
      return;
    }
    // The changes go to a copy, so the original keeps the id that it was read with.
    auto element = edits.StandIn(found);
    auto& chartPart = *helper.GetCurrentPart();
    auto& shapesPart = chartPart.AddPart(PartKind::ChartUserShapes);
    // The old id is found by its namespace, since the file may bind that to a prefix other than r.
    // The copy then declares r itself and does not depend on the elements around it.
    element.remove_attribute(FindAttribute(element, RelationshipAttribute("id")));
    SetAttribute(element, "xmlns:r", xmlns::kRelationships);
    SetAttribute(element, "r:id", chartPart.IdOf(shapesPart));
    const drawing::PartScope scope(helper, shapesPart);
    userShapes_.Persist(helper);
  }

  // The nodes in referenceElements_ point into this tree, so it must not be replaced once Read has
  // run.
  pugi::xml_document tree_;
  Relations relations_;
  host::UserShapes userShapes_;
  /// Their part is malformed, and is among the relations.
  bool userShapesCarried_ = false;
  std::vector<ChartReference> references_;
  /// The element of each reference.
  std::vector<pugi::xml_node> referenceElements_;
};

}  // namespace
}  // namespace host

std::shared_ptr<chart::KCTChart> chart::ReadChart(drawing::IKDrawingHelper& helper, ISheet& sheet) {
  auto text = ReadAll(*helper.GetCurrentPart()->GetStream());
  auto tree = host::ParseUnlessMalformed(std::move(text));
  // Null stands for a chart that does not parse; BookDrawings::IsShapeFiltered reports a shape
  // without its chart as filtered. Other failures are thrown.
  if (!tree) return nullptr;
  auto chart = std::make_shared<host::Chart>(std::move(*tree), sheet);
  chart->Read(helper);
  return chart;
}
