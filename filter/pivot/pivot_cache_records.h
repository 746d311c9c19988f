#pragma once

#include "filter/core/read_file_hlp.h"
#include "sdk/event_notify.h"
#include "sdk/package.h"
#include "sdk/pivot_cache_records.h"

namespace xlsb {

class KXlsbPivotCacheRecords : public Implements<IPivotCacheRecords> {
 public:
  HRESULT Init(const FilterMedium& file, WStrView relationshipId,
               IKFilterEventNotify* notify) override;
  HRESULT SelectCache(WStrView relationshipId) override;
  HRESULT GetRecordsStream(ComPtr<IStream>& stream) override;
  HRESULT Load(IPivotCacheRecordSink& sink, bool withProgress) override;

 private:
  /// The part lasts as long as the document. Throws E_FAIL when there is none.
  OpenXmlPart& OpenRecordsPart();

  ComPtr<IKFilterEventNotify> notify_;
  WStr relationshipId_;
  xlsx_tools::ReadFileHlp file_;
  std::unique_ptr<SpreadsheetDocument> document_;
};

}  // namespace xlsb
