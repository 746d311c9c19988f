/*
 * Takes a sheet's autofilter, sort and table-part records as they come, and puts the filter and
 * the sort into the sheet at once. Table parts are only noted by id; ReadTables() resolves those
 * ids later, so it has to run after the sheet's records have been offered.
 */
#include "filter/reader/list_reader.h"

#include "filter/core/import_context.h"
#include "filter/reader/auto_filter_reader.h"
#include "filter/reader/query_table_reader.h"
#include "filter/reader/sort_state_reader.h"
#include "filter/reader/table_reader.h"
#include "sdk/package_parts.h"
#include "sdk/tables.h"

namespace xlsb {

bool KListReader::Offer() {
  static constexpr auto kHandlers = MakeHandlerMap<KListReader>({
      {BrtBeginAFilter, &KListReader::OnBrtBeginAFilter},
      {BrtBeginSortState, &KListReader::OnBrtBeginSortState},
      {BrtListPart, &KListReader::OnBrtListPart},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

void KListReader::OnBrtBeginAFilter(FieldCursor) {
  auto filter = KXlsbAutoFilterReader(source_.records, source_.context.Styles()).Read();
  // The uid is used up here, so that a later filter cannot take it over.
  if (filter) filter->uid = std::exchange(filterUid_, std::nullopt);
  auto& owner = source_.sheet.Get<ISheetAutoFilter>();
  // A filter that the sheet already has stays; the new one is read all the same and then dropped.
  if (filter && !owner.Filter()) owner.SetFilter(std::move(*filter));
}

void KListReader::OnBrtBeginSortState(FieldCursor) {
  if (auto sort = KXlsbSortStateReader(source_.records, source_.context.Styles()).Read()) {
    source_.sheet.Get<ISheetSort>().SetSort(std::move(*sort));
  }
}

void KListReader::OnBrtListPart(FieldCursor fields) {
  tablePartIds_.push_back(fields.ReadXLWideString());
}

void KListReader::ReadTables() {
  std::vector<const Table*> tables;
  for (const auto& id : tablePartIds_) {
    const auto* part = source_.part.GetTablePart(id);
    const auto* table = part ? source_.context.Tables().Find(*part) : nullptr;
    // An id that leads to no part, or to a part whose table was not read, leaves no gap in the
    // order.
    if (!table) continue;
    tables.push_back(table);
    if (auto* query = part->FindPart(PartKind::QueryTable)) {
      KQueryTablePartHandler(source_, table->id).Read(*query);
    }
  }
  source_.context.Book().Get<ITables>().Reorder(source_.sheet.Index(), tables);
}

}  // namespace xlsb
