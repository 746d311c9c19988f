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
  if (!range || fields.Overran()) return;
  const auto relationshipId = fields.ReadXLWideString();
  Hyperlink link{.address = source_.part.GetRelationTarget(relationshipId),
                 .location = fields.ReadXLWideString()};
  // A user's texts, where a zero is one more character.
  link.SetTooltip(fields.ReadWholeXLWideString());
  link.display = fields.ReadWholeXLWideString();
  source_.sheet.Get<IHyperlinks>().AddCellLink(
      {*range, std::move(link), std::exchange(uid_, std::nullopt)});
}

}  // namespace xlsb
