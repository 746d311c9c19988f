#include "filter/writer/query_table_writer.h"

#include <algorithm>
#include <utility>

#include "filter/core/biff12/connection_layout.h"
#include "filter/core/biff12/future_records.h"
#include "filter/writer/saved_links.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"
#include "sdk/tables.h"

namespace xlsb {
namespace {

using namespace query_table;

}  // namespace

void KQueryTablePartWriter::WriteAll(KXlsbWriterEnv& env) {
  for (i32 sheet = 0; sheet < env.Book().SheetCount(); ++sheet) {
    const auto& queries = std::as_const(env.Book().Sheet(sheet)).Get<IQueryTables>();
    auto* sheetPart = env.GetWorkbookPart().GetWorksheetPart(sheet);
    for (const auto& query : queries.All()) {
      env.ThrowIfCancelled();
      const auto connectionId = env.Links().ConnectionIdOf(query.connection);
      const auto range = queries.RangeOf(query);
      if (query.tableId || connectionId == 0 || !range || !sheetPart) continue;
      std::vector<FieldIds> fieldIds(query.fields.empty() ? 0 : range->Width());
      for (size_t i = 0; i < fieldIds.size(); ++i) {
        const auto id = static_cast<u32>(i + 1);
        fieldIds[i] = {id, id};
      }
      KQueryTablePartWriter(query, connectionId, *sheetPart).Write(fieldIds);
    }
  }
}

bool KQueryTablePartWriter::WriteOfTable(KXlsbWriterEnv& env, const Table& table,
                                         OpenXmlPart& tablePart) {
  const auto* query = env.Book().Sheet(table.sheet).Get<IQueryTables>().FindOfTable(table.id);
  const auto connectionId = query ? env.Links().ConnectionIdOf(query->connection) : 0;
  if (connectionId == 0) return false;
  std::vector<FieldIds> fieldIds;
  for (const auto& column : table.columns) {
    fieldIds.push_back({column.queryFieldId.value_or(column.id), column.id});
  }
  KQueryTablePartWriter(*query, connectionId, tablePart).Write(fieldIds);
  return true;
}

KQueryTablePartWriter::KQueryTablePartWriter(const QueryTable& query, u32 connectionId,
                                             OpenXmlPart& owner)
    : query_(query), connectionId_(connectionId), out_(owner.AddPart(PartKind::QueryTable)) {}

void KQueryTablePartWriter::Write(std::span<const FieldIds> fieldIds) {
  WriteSettings();
  // A query without fields still has the settings of its last refresh and its removed fields.
  if (!fieldIds.empty() || query_.refreshFlagsAsRead || !query_.deletedFields.empty()) {
    const auto nextFieldId = fieldIds.empty()
                                 ? query_.nextFieldIdAsRead.value_or(1)
                                 : std::ranges::max(fieldIds, {}, &FieldIds::field).field + 1;
    const auto& asRead = query_.refreshFlagsAsRead;
    const auto refreshFlags = (query_.preserveColumnInfo ? kColumnInfoFlags.Mask() : 0) |
                              kHeadersInLastRefresh.If(query_.headersInLastRefresh);
    // The flags that go with the one of the column information stay as read while it holds.
    const bool columnInfoHolds =
        asRead && kPreservesColumnInfo.In(*asRead) == query_.preserveColumnInfo;
    const auto owned = kOwnedRefreshFlags & ~(columnInfoHolds ? kColumnInfoFlags.Mask() : 0);
    out_.BeginRecord(BrtBeginQSIR)
        .U16(KeepUnowned(asRead, owned, refreshFlags))
        .U32(nextFieldId)
        .U16(query_.unboundColumnsLeft)
        .U16(query_.unboundColumnsRight)
        .EndRecord();
    WriteFields(fieldIds);
    WriteDeletedFields();
    out_.WriteEmptyRecord(BrtEndQSIR);
  }
  out_.WriteEmptyRecord(BrtEndQSI);
  out_.Finish();
}

void KQueryTablePartWriter::WriteSettings() {
  const auto written = EncodeFlags(query_, kFlags) |
                       kShrink.If(query_.refreshStyle == RefreshStyle::InsertDeleteCells) |
                       kOverwrite.If(query_.refreshStyle == RefreshStyle::OverwriteCells);
  // Both ways of growing set read as the one that inserts cells; they stay while it holds.
  const auto& asRead = query_.flagsAsRead;
  const bool styleHolds = asRead && RefreshStyleOf(*asRead) == query_.refreshStyle;
  const auto owned = kOwnedFlags & ~(styleHolds ? kShrink.Mask() | kOverwrite.Mask() : 0);
  const auto flags = KeepUnowned(asRead, owned, written);
  if (query_.uid) WriteUid(out_, ac_version::kQueryTableUid, *query_.uid);
  out_.BeginRecord(BrtBeginQSI).U32(flags).U16(query_.autoFormatId).U32(connectionId_);
  out_.WriteXLWideString(query_.name).EndRecord();
}

void KQueryTablePartWriter::WriteFields(std::span<const FieldIds> ids) {
  out_.BeginRecord(BrtBeginQSIFs).U32(ids.size()).EndRecord();
  for (size_t column = 0; column < ids.size(); ++column) {
    const auto field = column < query_.fields.size() ? query_.fields[column] : QueryTableField{};
    const bool named = !field.name.empty();
    out_.BeginRecord(BrtBeginQSIF);
    const auto flags = kHasFieldName.If(named) | kUserInserted.If(!named || !field.fromSource);
    out_.U32(KeepUnowned(field.flagsAsRead, kOwnedFieldFlags, flags));
    out_.U32(ids[column].field).U32(ids[column].column);
    if (named) out_.WriteXLWideString(field.name);
    out_.EndRecord();
    out_.WriteEmptyRecord(BrtEndQSIF);
  }
  out_.WriteEmptyRecord(BrtEndQSIFs);
}

void KQueryTablePartWriter::WriteDeletedFields() {
  const auto& names = query_.deletedFields;
  if (names.empty()) return;
  out_.BeginRecord(BrtBeginDeletedNames).U32(names.size()).EndRecord();
  for (const auto& name : names) {
    out_.BeginRecord(BrtBeginDeletedName).WriteXLWideString(name).EndRecord();
    out_.WriteEmptyRecord(BrtEndDeletedName);
  }
  out_.WriteEmptyRecord(BrtEndDeletedNames);
}

}  // namespace xlsb
