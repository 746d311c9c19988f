/*
 * Writes the sheet's filter and sort, its table parts and the records that refer to them.
 * WriteTableParts collects the part ids that WriteListParts puts into the sheet, so it must run
 * first; otherwise no list is written.
 */
#include "filter/writer/sheet/list_writer.h"

#include "filter/core/biff12/record_writer.h"
#include "filter/writer/sheet/auto_filter_writer.h"
#include "filter/writer/sheet/sort_state_writer.h"
#include "filter/writer/sheet/table_writer.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"
#include "sdk/tables.h"

namespace xlsb {

void KListWriter::WriteFilterAndSort() const {
  if (const auto& filter = target_.sheet.Get<ISheetAutoFilter>().Filter()) {
    KAutoFilterWriter(target_.env, target_.out).Write(*filter, FilterOwner::Sheet);
  }
  // The sort is passed on even when the sheet has no filter.
  KSortStateWriter(target_.env, target_.out).Write(target_.sheet.Get<ISheetSort>().Sort());
}

void KListWriter::WriteTableParts() {
  for (const auto* table : target_.env.Book().Get<ITables>().OnSheet(target_.sheet.Index())) {
    auto& part = target_.part.AddTablePart();
    tablePartIds_.push_back(target_.part.IdOf(part));
    WriteTablePart(target_.env, *table, part);
  }
  // No id is collected for single-cell tables here, so WriteListParts does not name them.
  WriteSingleCellsPart(target_);
}

void KListWriter::WriteListParts() const {
  if (tablePartIds_.empty()) return;
  auto& out = target_.out;
  out.BeginRecord(BrtBeginListParts).U32(tablePartIds_.size()).EndRecord();
  for (const auto& id : tablePartIds_) {
    out.BeginRecord(BrtListPart).WriteXLWideString(id).EndRecord();
  }
  out.WriteEmptyRecord(BrtEndListParts);
}

}  // namespace xlsb
