#include "filter/writer/sheet/hyperlink_writer.h"

#include "filter/core/biff12/hyperlink_layout.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/writer/writer_env.h"
#include "platform/text.h"
#include "sdk/hyperlinks.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

WStr RelationshipTargetOf(const Hyperlink& link, bool intoStorage) {
  const bool takesAlternative = intoStorage && !link.alternativeAddress.empty();
  const auto address =
      TruncateWString(takesAlternative ? link.alternativeAddress : link.address, kLongestLinkText);
  if (!address.starts_with(u"mailto:")) return address;
  return ReplaceAll(ReplaceAll(address, u"%20", u" "), u"%0a", u"\n");
}

WStr Relate(const SheetTarget& target, const Hyperlink& link) {
  if (!link.IsExternal()) return {};
  return target.part.AddExternalRelationship(
      kHyperlinkRelationshipType, RelationshipTargetOf(link, target.env.SavesIntoStorage()));
}

}  // namespace

void WriteHyperlinks(const SheetTarget& target) {
  for (const auto& [range, link] : target.sheet.Get<IHyperlinks>().CellLinks()) {
    target.env.ThrowIfCancelled();
    target.out.BeginRecord(BrtHLink)
        .Rfx(range)
        .WriteXLWideString(Relate(target, link))
        .WriteXLWideString(TruncateWString(link.location, kLongestLinkText))
        .WriteXLWideString(TruncateWString(link.tooltip, kLongestTooltip))
        .WriteXLWideString(TruncateWString(link.display, kLongestLinkText))
        .EndRecord();
  }
}

}  // namespace xlsb
