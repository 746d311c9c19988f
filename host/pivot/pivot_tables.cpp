/*
 * Guards two indexes with E_INVALIDARG: a table's cache must already be in the book, and a
 * selection's table already in the list.
 */
#include "host/pivot/pivot_tables.h"

#include "platform/result.h"
#include "sdk/pivot_caches.h"

namespace host {

u32 PivotTables::AddPivotTable(PivotTable table) {
  if (table.cacheIndex >= book_.Get<IPivotCaches>().All().size()) Throw(E_INVALIDARG);
  tables_.Append(std::move(table));
  return static_cast<u32>(All().size() - 1);
}

void PivotTables::SetSelection(PivotSelection selection) {
  if (selection.table >= All().size()) Throw(E_INVALIDARG);
  selection_ = std::move(selection);
}

}  // namespace host
