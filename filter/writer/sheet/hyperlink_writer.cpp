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

/// An empty text that its file gave as absent stays so.
void WriteText(KXlsbRecordWriter& out, WStrView text, bool absentAsRead) {
  if (absentAsRead && text.empty()) {
    out.WriteXLOptionalWideString(std::nullopt);
  } else {
    out.WriteXLWideString(text);
  }
}

}  // namespace

void WriteHyperlinks(const SheetTarget& target) {
  for (const auto& [range, link, uid, absent] : target.sheet.Get<IHyperlinks>().CellLinks()) {
    target.env.ThrowIfCancelled();
    if (uid) WriteUid(target.out, ac_version::kExtended2016, *uid);
    target.out.BeginRecord(BrtHLink).Rfx(range);
    const auto relationshipId = Relate(target, link);
    const WStrView texts[] = {relationshipId, link.location, link.Tooltip(), link.display};
    for (size_t i = 0; i < std::size(texts); ++i) WriteText(target.out, texts[i], absent[i]);
    target.out.EndRecord();
  }
}

}  // namespace xlsb
