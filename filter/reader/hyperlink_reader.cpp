/*
 * Turns each hyperlink record of a sheet into a cell link on the host. A uid set beforehand
 * through SetUid is attached to the next link that is added.
 */
#include "filter/reader/hyperlink_reader.h"

#include "filter/core/biff12/ranges.h"
#include "filter/core/biff12/record_reader.h"
#include "sdk/hyperlinks.h"
#include "sdk/package_parts.h"

namespace xlsb {

bool KHyperlinkReader::Offer() {
  if (source_.records.Type() != BrtHLink) return false;
  OnBrtHLink(source_.records.Fields());
  return true;
}

void KHyperlinkReader::OnBrtHLink(FieldCursor fields) {
  const auto range = XlsbRfxToHostRange(fields.Rfx());
  // A record without a valid range has no cells to carry the link, so it is skipped.
  if (!range || fields.Overran()) return;
  const auto relationshipId = fields.ReadXLNullableWideString();
  auto location = fields.ReadXLNullableWideString();
  // A user's texts, where a zero is one more character.
  auto tooltip = fields.ReadWholeXLNullableWideString();
  auto display = fields.ReadWholeXLNullableWideString();
  // Missing texts become empty strings below, so this keeps which of the four were missing, in the
  // order they are read.
  const std::array absent = {!relationshipId, !location, !tooltip, !display};

  Hyperlink link{.address = source_.part.GetRelationTarget(relationshipId.value_or(WStr())),
                 .location = std::move(location).value_or(WStr()),
                 .display = std::move(display).value_or(WStr())};
  link.SetTooltip(std::move(tooltip).value_or(WStr()));
  // The exchange clears the uid, so that it is used for one link only.
  source_.sheet.Get<IHyperlinks>().AddCellLink(
      {*range, std::move(link), std::exchange(uid_, std::nullopt), absent});
}

}  // namespace xlsb
