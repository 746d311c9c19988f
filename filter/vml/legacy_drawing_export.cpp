#include "filter/vml/legacy_drawing_export.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_set>
#include <utility>

#include "filter/drawing/write_helper.h"
#include "filter/vml/sheet_client.h"
#include "sdk/comments.h"
#include "sdk/drawing.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;
using vml::KVmlShape;

/// The shapes of a part in their order, each type's definition before the first shape of it.
class DgLegacyShapeCache final : public vml::ILegacyDgCallback {
 public:
  void Push(KVmlShape shape) {
    if (shape.refersToType && definedTypes_.insert(shape.spt).second) {
      shapes_.push_back({.catalog = vml::ShapeCatalog::ShapeType, .spt = shape.spt});
    }
    shapes_.push_back(std::move(shape));
  }

  std::optional<KVmlShape> Pop() override {
    if (shapes_.empty()) return std::nullopt;
    auto shape = std::move(shapes_.front());
    shapes_.pop_front();
    return shape;
  }

 private:
  std::deque<KVmlShape> shapes_;
  std::unordered_set<u32> definedTypes_;
};

/// The type of all controls allows no outline, which a check box and an option button can have.
void AllowOutline(vml::KVmlPath& path) {
  for (auto* flag : {&path.shadowOk, &path.strokeOk, &path.fillOk}) *flag = flag->value_or(true);
}

/// A group holds the forms of its members that are saved.
KVmlShape ExportForm(const AbstractShape& shape, const KOoxmlWriteDrawingHelper& helper,
                     DrawingClientInterpret& client) {
  auto form = vml::ExportShape(shape, client);
  if (shape.formControl && IsChoice(shape.formControl->kind)) AllowOutline(form.path);
  for (const auto& member : shape.Children()) {
    if (helper.IsLegacyExportShape(*member, false)) {
      form.members.push_back(ExportForm(*member, helper, client));
    }
  }
  return form;
}

void ExportSheetLegacyDrawing(std::span<AbstractShape* const> shapes,
                              const KOoxmlWriteDrawingHelper& helper,
                              DrawingClientInterpret& client, DgLegacyShapeCache& cache) {
  for (const auto* shape : shapes) cache.Push(ExportForm(*shape, helper, client));
}

}  // namespace

OpenXmlPart* ExportSheetVmlDrawing(WorksheetPart& sheetPart, KOoxmlWriteDrawingHelper& helper,
                                   KIOObjTable& objects) {
  // Looked at without being made, since most sheets have no comments.
  for (const auto& comment : std::as_const(helper.Sheet()).Get<IComments>().Layer().Shapes()) {
    helper.RegisterLegacyShape(*comment);
  }
  auto shapes = std::exchange(helper.LegacyShapes(), {});
  std::erase_if(shapes, [&](auto* shape) { return !helper.IsLegacyExportShape(*shape, false); });
  // A member of a group that is saved is saved within it.
  const std::unordered_set<const AbstractShape*> listed(shapes.begin(), shapes.end());
  std::erase_if(shapes, [&](const AbstractShape* shape) {
    for (const auto* group = shape->Parent(); group; group = group->Parent()) {
      if (listed.contains(group)) return true;
    }
    return false;
  });
  if (shapes.empty()) return nullptr;
  // Forms that were read keep their order, and new ones follow them.
  std::ranges::stable_sort(shapes, {}, [](const AbstractShape* shape) {
    return shape->vmlPlace.value_or(std::numeric_limits<u32>::max());
  });

  auto& part = sheetPart.AddVmlDrawingPart();
  const drawing::PartScope scope(helper, part);
  DrawingClientInterpret client(helper, objects);
  DgLegacyShapeCache cache;
  ExportSheetLegacyDrawing(shapes, helper, client, cache);
  vml::Persist(part, cache);
  return &part;
}

}  // namespace xlsb
