#include "filter/vml/legacy_drawing_export.h"

#include <algorithm>
#include <limits>
#include <set>
#include <span>
#include <unordered_set>
#include <utility>

#include "filter/drawing/write_helper.h"
#include "filter/vml/client_base.h"
#include "filter/vml/sheet_client.h"
#include "sdk/comments.h"
#include "sdk/drawing.h"
#include "sdk/package_parts.h"
#include "sdk/shape_ids.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;
using vml::KVmlShape;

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

/// The shapes of a part in their order, each type's definition before the first shape of it. Each
/// is made only when it is written, so that a save holds no copy of a sheet's thousands of notes.
class DgLegacyShapeCache final : public vml::ILegacyDgCallback {
 public:
  DgLegacyShapeCache(std::span<AbstractShape* const> shapes, const KOoxmlWriteDrawingHelper& helper,
                     DrawingClientInterpret& client)
      : left_(shapes), helper_(helper), client_(client) {}

  std::optional<KVmlShape> Pop() override {
    if (next_) return std::exchange(next_, std::nullopt);
    if (left_.empty()) return std::nullopt;
    auto shape = ExportForm(*left_.front(), helper_, client_);
    left_ = left_.subspan(1);
    if (shape.refersToType && definedTypes_.insert(shape.spt).second) {
      next_ = std::move(shape);
      return KVmlShape{.catalog = vml::ShapeCatalog::ShapeType, .spt = next_->spt};
    }
    return shape;
  }

  std::optional<std::set<u32>> IdBlocks() const override {
    std::set<u32> blocks;
    for (const auto* shape : left_) AddIdBlocks(*shape, blocks);
    return blocks;
  }

 private:
  /// As ExportForm numbers the shape and the members that it saves with it.
  void AddIdBlocks(const AbstractShape& shape, std::set<u32>& blocks) const {
    blocks.insert(VmlNumberOf(shape, helper_) / IShapeIds::kBlockSize);
    for (const auto& member : shape.Children()) {
      if (helper_.IsLegacyExportShape(*member, false)) AddIdBlocks(*member, blocks);
    }
  }

  std::span<AbstractShape* const> left_;
  const KOoxmlWriteDrawingHelper& helper_;
  DrawingClientInterpret& client_;
  std::optional<KVmlShape> next_;
  std::unordered_set<u32> definedTypes_;
};

}  // namespace

OpenXmlPart* ExportSheetVmlDrawing(WorksheetPart& sheetPart, KOoxmlWriteDrawingHelper& helper,
                                   KIOObjTable& objects) {
  // Looked at without being made, since most sheets have no comments.
  for (const auto& comment : std::as_const(helper.Sheet()).Get<IComments>().Layer().Shapes()) {
    helper.RegisterLegacyShape(*comment);
  }
  auto shapes = std::exchange(helper.LegacyShapes(), {});
  std::erase_if(shapes, [&](auto* shape) { return !helper.IsLegacyExportShape(*shape, false); });
  // A member of a group that is saved is saved within it. Notes, which are most of the shapes of a
  // sheet that has many, are never members.
  if (std::ranges::any_of(shapes, &AbstractShape::IsChild)) {
    const std::unordered_set<const AbstractShape*> listed(shapes.begin(), shapes.end());
    std::erase_if(shapes, [&](const AbstractShape* shape) {
      for (const auto* group = shape->Parent(); group; group = group->Parent()) {
        if (listed.contains(group)) return true;
      }
      return false;
    });
  }
  if (shapes.empty()) return nullptr;
  // Forms that were read keep their order, and new ones follow them.
  std::ranges::stable_sort(shapes, {}, [](const AbstractShape* shape) {
    return shape->vmlPlace.value_or(std::numeric_limits<u32>::max());
  });

  auto& part = sheetPart.AddVmlDrawingPart();
  const drawing::PartScope scope(helper, part);
  DrawingClientInterpret client(helper, objects);
  DgLegacyShapeCache cache(shapes, helper, client);
  vml::Persist(part, cache);
  return &part;
}

}  // namespace xlsb
