#include "host/application/save_context.h"

#include "host/application/host_progress.h"
#include "sdk/filter_medium.h"
#include "sdk/workbook.h"

namespace host {

HRESULT SaveContext::Begin(IKFilterEventNotify* /*notify*/, const FilterMedium& target) {
  documentName_ = target.kind == MediumKind::Path ? target.path : book_.FileName();
  // No program opens a workbook without sheets.
  return book_.SheetCount() > 0 ? S_OK : E_INVALIDARG;
}

u64 SaveContext::WorkUnits() const { return book_.SheetCount(); }

WStr SaveContext::ReplacedFilePath() const {
  return readableCopy_.empty() ? book_.FileName() : readableCopy_;
}

ComPtr<IHostProgress> SaveContext::Progress() { return MakeCom<HostProgress>(user_); }

}  // namespace host
