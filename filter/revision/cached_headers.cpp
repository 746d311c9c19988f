/*
 * Collects the revision headers of an existing document into a map by GUID, up to and including a
 * given last one, so that a header and its log part can be looked up later. The constructor does
 * all the parsing; the lookups only consult the map and the headers part, whose pointer is valid
 * only as long as the document is.
 */
#include "filter/revision/cached_headers.h"

#include "filter/revision/part_handler.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

class KXlsbCacheRevisionHeadersPartHandler
    : public KXlsbPartBaseHandler<KXlsbCacheRevisionHeadersPartHandler> {
 public:
  KXlsbCacheRevisionHeadersPartHandler(const GUID& last, std::map<GUID, HeaderEntry>& entries)
      : last_(last), entries_(entries) {}

  static const auto& GetRecordMap() {
    using Self = KXlsbCacheRevisionHeadersPartHandler;
    static constexpr auto kHandlers = MakeHandlerMap<Self>({{BrtRRHeader, &Self::OnBrtRRHeader}});
    return kHandlers;
  }

 private:
  void OnBrtRRHeader(FieldCursor fields) {
    // Once the last wanted header is stored, later ones are ignored; if it never turns up, all are
    // kept.
    if (entries_.contains(last_)) return;
    auto entry = ReadHeaderEntry(fields);
    // With a repeated GUID the first entry stays, since emplace does not replace.
    entries_.emplace(entry.header.guid, std::move(entry));
  }

  GUID last_;
  std::map<GUID, HeaderEntry>& entries_;
};

}  // namespace

CachedRevisionHeaderList::CachedRevisionHeaderList(SpreadsheetDocument& source, const GUID& last) {
  if (const auto* workbook = source.GetWorkbookPart())
    headers_ = workbook->GetRevisionHeadersPart();
  if (headers_)
    ThrowIfFailed(KXlsbCacheRevisionHeadersPartHandler(last, entries_).Parse(*headers_));
}

const HeaderEntry* CachedRevisionHeaderList::Find(const GUID& header) const {
  const auto found = entries_.find(header);
  return found == entries_.end() ? nullptr : &found->second;
}

OpenXmlPart* CachedRevisionHeaderList::GetRevisionLogPartByName(WStrView relationshipId) const {
  return headers_ ? headers_->FindPart(PartKind::RevisionLog, relationshipId) : nullptr;
}

}  // namespace xlsb
