/*
 * Feeds the shapes of a VML part to the adaptor and answers the lookups that its shapes need, from
 * a registry by id and from the part's relationships.
 */
#include "filter/vml/adaptor_base.h"

#include "filter/drawing/read_helper.h"
#include "sdk/drawing.h"
#include "sdk/shape_ids.h"
#include "sdk/workbook.h"

namespace xlsb {

void KDgAdaptorBase::Read(OpenXmlPart& part) {
  // Lock and scope last until GetShapes returns.
  const drawing::LayerLock lock(canvas_);
  const drawing::PartScope scope(helper_, part);
  vml::GetShapes(part, *this);
}

void KDgAdaptorBase::ReserveIdBlocks(std::span<const u32> blocks) {
  for (const auto block : blocks) helper_.GetBook().Get<IShapeIds>().ReserveBlock(canvas_, block);
}

void KDgAdaptorBase::RegisterShape(std::shared_ptr<const vml::KVmlShape> shape) {
  // The first shape of a repeated id stays; one without an id cannot be found.
  if (!shape->id.empty()) registry_.emplace(shape->id, shape);
}

std::shared_ptr<const vml::KVmlShape> KDgAdaptorBase::FindShape(WStrView reference) const {
  // "#a" and "a" find the same shape.
  if (reference.starts_with(u'#')) reference.remove_prefix(1);
  const auto found = registry_.find(WStr(reference));
  return found == registry_.end() ? nullptr : found->second;
}

Media* KDgAdaptorBase::GetImage(WStrView relationshipId) {
  return helper_.GetRelationshipMedia(relationshipId);
}

}  // namespace xlsb
