#include "sdk/chart.h"

#include "host/drawing/markup.h"
#include "host/drawing/relations.h"
#include "host/drawing/user_shapes.h"
#include "platform/mapping.h"
#include "sdk/drawing_callback.h"
#include "sdk/package.h"
#include "sdk/results.h"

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

ChartReference ReadReference(pugi::xml_node element) {
  ChartReference reference{.formula = {ElementOf(element).Text()}};
  auto role = ReferenceRole::Other;
  for (auto node = element.parent(); node; node = node.parent()) {
    if (LocalName(node) == "ser") {
      reference.role = role;
      reference.series = ChildNamed(node, "order").attribute("val").as_uint();
      break;
    }
    role = kRoles.Forward(LocalName(node)).value_or(role);
  }
  return reference;
}

class Chart final : public chart::KCTChart {
 public:
  Chart(pugi::xml_document tree, ISheet& sheet) : tree_(std::move(tree)), userShapes_(sheet) {}

  std::span<ChartReference> References() override { return references_; }
  drawing::ShapeTree& UserShapes() override { return userShapes_.Layer(); }

  void Read(drawing::IKDrawingHelper& helper) {
    Index(helper.GetDrawingCallback());
    pivotSource = ElementOf(ChildNamed(ChildNamed(Root(), "pivotSource"), "name")).Text();

    const auto userShapesId =
        TakeTextAttribute(ChildNamed(Root(), "userShapes"), RelationshipAttribute("id"));
    auto& part = *helper.GetCurrentPart();
    for (const auto& relationship : part.Relationships()) {
      if (relationship.id != userShapesId) relations_.Resolve(relationship, helper);
    }
    auto* shapesPart = part.FindPart(PartKind::ChartUserShapes, userShapesId);
    if (shapesPart && helper.CanEnter(*shapesPart)) {
      const drawing::PartScope scope(helper, *shapesPart);
      userShapes_.Read(helper);
    }
  }

  void exportChart(drawing::IKWriteDrawingHelper& helper) override {
    for (size_t i = 0; i < references_.size(); ++i) {
      referenceElements_[i].text().set(ToXmlText(references_[i].formula.text).c_str());
    }
    pugi::xml_document copy;
    const auto root = copy.append_copy(Root());
    Relations::Rewrite(root, relations_.Issue(helper));
    WritePivotSource(root);
    WriteUserShapes(root, helper);
    helper.GetCurrentPart()->Persist(ToXmlPart(root));
  }

 private:
  pugi::xml_node Root() const { return tree_.document_element(); }

  void Index(drawing::DrawingReadCallback& callback) {
    u32 series = 0;
    u32 points = 0;
    u32 labels = 0;
    ForEachElement(Root(), [&](pugi::xml_node element) {
      const auto local = LocalName(element);
      series += local == "ser";
      points += local == "pt";
      labels += local == "dLbl";
      if (HoldsReference(local)) {
        references_.push_back(ReadReference(element));
        referenceElements_.push_back(element);
      }
    });
    callback.collectChartInfo(series, points, labels);
  }

  void WritePivotSource(pugi::xml_node root) const {
    const auto element = ChildNamed(root, "pivotSource");
    if (pivotSource.empty()) {
      root.remove_child(element);
    } else {
      ChildNamed(element, "name").text().set(ToXmlText(pivotSource).c_str());
    }
  }

  void WriteUserShapes(pugi::xml_node root, drawing::IKWriteDrawingHelper& helper) {
    const auto element = ChildNamed(root, "userShapes");
    if (!element || UserShapes().Shapes().empty()) {
      root.remove_child(element);
      return;
    }
    auto& chartPart = *helper.GetCurrentPart();
    auto& shapesPart = chartPart.AddPart(PartKind::ChartUserShapes);
    SetAttribute(element, "xmlns:r", xmlns::kRelationships);
    SetAttribute(element, "r:id", chartPart.IdOf(shapesPart));
    const drawing::PartScope scope(helper, shapesPart);
    userShapes_.Persist(helper);
  }

  pugi::xml_document tree_;
  Relations relations_;
  host::UserShapes userShapes_;
  std::vector<ChartReference> references_;
  /// The element of each reference.
  std::vector<pugi::xml_node> referenceElements_;
};

std::optional<pugi::xml_document> ParseUnlessMalformed(ByteView bytes) {
  try {
    return ParseXml(bytes);
  } catch (const yx_exception& failure) {
    if (failure.Code() != kDamagedPart) throw;
    return std::nullopt;
  }
}

}  // namespace
}  // namespace host

std::shared_ptr<chart::KCTChart> chart::ReadChart(drawing::IKDrawingHelper& helper, ISheet& sheet) {
  auto tree = host::ParseUnlessMalformed(ReadAll(*helper.GetCurrentPart()->GetStream()));
  if (!tree) return nullptr;
  auto chart = std::make_shared<host::Chart>(std::move(*tree), sheet);
  chart->Read(helper);
  return chart;
}
