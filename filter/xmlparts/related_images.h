#pragma once

#include "filter/drawing/read_helper.h"
#include "sdk/package.h"

namespace xlsb {

/// Calls `visit(relationship, media)` for each image part that `part` relates.
template <class Visit>
void ForEachRelatedImage(OpenXmlPart& part, KXlsxDrawingHelper& helper, const Visit& visit) {
  const drawing::PartScope scope(helper, part);
  for (const auto& relationship : part.Relationships()) {
    if (relationship.id.empty() || !part.FindPart(PartKind::Image, relationship.id)) continue;
    if (const auto* media = helper.GetRelationshipMedia(relationship.id)) {
      visit(relationship, *media);
    }
  }
}

}  // namespace xlsb
