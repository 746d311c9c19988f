#include "filter/writer/sheet/hyperlink_writer.h"

#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/writer/writer_env.h"
#include "platform/text.h"
#include "sdk/hyperlinks.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

WStr RelationshipTargetOf(const Hyperlink& link, bool intoStorage) {
  const bool takesAlternative = intoStorage && !link.AlternativeAddress().empty();
  // An address keeps its escapes: a space or a line break in a mail's subject would not be one.
  return takesAlternative ? link.AlternativeAddress() : link.address;
}

WStr Relate(const SheetTarget& target, const Hyperlink& link) {
  if (!link.IsExternal()) return {};
  return target.part.AddExternalRelationship(
      kHyperlinkRelationshipType, RelationshipTargetOf(link, target.env.SavesIntoStorage()));
}

}  // namespace

void WriteHyperlinks(const SheetTarget& target) {
  for (const auto& [range, link, uid] : target.sheet.Get<IHyperlinks>().CellLinks()) {
    target.env.ThrowIfCancelled();
    if (uid) WriteUid(target.out, ac_version::kExtended2016, *uid);
    target.out.BeginRecord(BrtHLink)
        .Rfx(range)
        .WriteXLWideString(Relate(target, link))
        .WriteXLWideString(link.location)
        .WriteXLWideString(link.Tooltip())
        .WriteXLWideString(link.display)
        .EndRecord();
  }
}

}  // namespace xlsb
