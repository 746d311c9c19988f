/*
 * Supplies a save with its document name, its amount of work, the path of the file it replaces and
 * a new progress object for each request.
 */
#include "host/application/save_context.h"

#include <utility>

#include "host/application/host_progress.h"
#include "sdk/cells.h"
#include "sdk/filter_medium.h"
#include "sdk/workbook.h"

namespace host {

HRESULT SaveContext::Begin(IKFilterEventNotify* /*notify*/, const FilterMedium& target) {
  documentName_ = target.kind == MediumKind::Path ? target.path : book_.FileName();
  // No program opens a workbook without sheets.
  return book_.SheetCount() > 0 ? S_OK : E_INVALIDARG;
}

// Used ranges of 10 and 250 rows give 260 units; a sheet without a used range adds none.
u64 SaveContext::WorkUnits() const {
  u64 rows = 0;
  for (i32 index = 0; index < book_.SheetCount(); ++index) {
    const auto used = std::as_const(book_.Sheet(index)).Get<ICells>().UsedRange();
    if (used) rows += used->Height();
  }
  return rows;
}

WStr SaveContext::ReplacedFilePath() const {
  return readableCopy_.empty() ? book_.FileName() : readableCopy_;
}

ComPtr<IHostProgress> SaveContext::Progress() { return MakeCom<HostProgress>(user_); }

}  // namespace host
