/*
 * Writes query-table parts, both for queries that stand on a sheet and for those that fill a
 * table. Each way in first looks up the saved id of the connection, so the connection ids must be
 * filled in before. It then settles the field ids and passes them to Write, which puts out the
 * settings, the refresh block with its fields, and the removed fields. What was read from a file
 * is kept where it still agrees with the query.
 */
#include "filter/writer/query_table_writer.h"

#include <algorithm>
#include <set>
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

// A field keeps the id of its file while no other field has it; one without, or whose id another
// has taken, gets one above all of them and the next that the file would have given.
std::vector<u32> GiveFieldIds(std::span<const std::optional<u32>> asRead,
                              std::optional<u32> nextAsRead) {
  std::vector<std::optional<u32>> kept;
  std::set<u32> taken;
  // The insert fails for an id seen before, so the first field with it keeps it and later ones
  // count as having none.
  for (const auto& id : asRead) kept.push_back(id && taken.insert(*id).second ? id : std::nullopt);
  // Ids 3, 5, 3 and none, with a next id of 4, leave 3 and 5 taken. New ids then start at 6, the
  // larger of 4 and 5 + 1, and the result is 3, 5, 6, 7.
  auto next = std::max(nextAsRead.value_or(1), taken.empty() ? 1 : *taken.rbegin() + 1);
  std::vector<u32> ids;
  for (const auto& id : kept) ids.push_back(id ? *id : next++);
  return ids;
}

}  // namespace

void KQueryTablePartWriter::WriteAll(KXlsbWriterEnv& env) {
  for (i32 sheet = 0; sheet < env.Book().SheetCount(); ++sheet) {
    const auto& queries = std::as_const(env.Book().Sheet(sheet)).Get<IQueryTables>();
    auto* sheetPart = env.GetWorkbookPart().GetWorksheetPart(sheet);
    for (const auto& query : queries.All()) {
      env.ThrowIfCancelled();
      const auto connectionId = env.Links().ConnectionIdOf(query.connection);
      const auto range = queries.RangeOf(query);
      // Queries with a table id are left to WriteOfTable. The others need a saved connection, a
      // range and a worksheet part to belong to.
      if (query.tableId || connectionId == 0 || !range || !sheetPart) continue;
      // The width of the range sets the number of ids, not the number of fields: 3 fields over 5
      // columns give 5 ids. A query without fields gets none, whatever its width.
      const auto fieldIds = KeptFieldIds(query, query.fields.empty() ? 0 : range->Width());
      KQueryTablePartWriter(query, connectionId, *sheetPart).Write(fieldIds);
    }
  }
}

std::vector<KQueryTablePartWriter::FieldIds> KQueryTablePartWriter::KeptFieldIds(
    const QueryTable& query, size_t count) {
  std::vector<std::optional<u32>> asRead(count);
  for (size_t i = 0; i < std::min(count, query.fields.size()); ++i) {
    asRead[i] = query.fields[i].idAsRead;
  }
  const auto given = GiveFieldIds(asRead, query.nextFieldIdAsRead);
  std::vector<FieldIds> ids;
  for (size_t i = 0; i < count; ++i) {
    // The column id that was read belongs to the field id read with it. If the field had to take a
    // new id, the column id is dropped too and the new field id stands in for it.
    const bool kept = asRead[i] == given[i];
    const auto column =
        kept && i < query.fields.size() ? query.fields[i].columnIdAsRead : std::nullopt;
    ids.push_back({given[i], column.value_or(given[i])});
  }
  return ids;
}

std::optional<std::vector<u32>> KQueryTablePartWriter::WriteOfTable(KXlsbWriterEnv& env,
                                                                    const Table& table,
                                                                    OpenXmlPart& tablePart) {
  const auto* query = env.Book().Sheet(table.sheet).Get<IQueryTables>().FindOfTable(table.id);
  const auto connectionId = query ? env.Links().ConnectionIdOf(query->connection) : 0;
  // The id is also 0 when there is no query, so `query` is not null below this line.
  if (connectionId == 0) return std::nullopt;
  std::vector<std::optional<u32>> asRead;
  for (const auto& column : table.columns) asRead.push_back(column.queryFieldId);
  auto given = GiveFieldIds(asRead, query->nextFieldIdAsRead);
  std::vector<FieldIds> fieldIds;
  // The column ids are the table's own; only the field ids may be given anew. Both follow the
  // order of the table's columns, as does the returned list.
  for (size_t i = 0; i < given.size(); ++i) fieldIds.push_back({given[i], table.columns[i].id});
  KQueryTablePartWriter(*query, connectionId, tablePart).Write(fieldIds);
  return given;
}

KQueryTablePartWriter::KQueryTablePartWriter(const QueryTable& query, u32 connectionId,
                                             OpenXmlPart& owner)
    : query_(query), connectionId_(connectionId), out_(owner.AddPart(PartKind::QueryTable)) {}

void KQueryTablePartWriter::Write(std::span<const FieldIds> fieldIds) {
  WriteSettings();
  // A query without fields still has the settings of its last refresh and its removed fields.
  if (!fieldIds.empty() || query_.refreshFlagsAsRead || !query_.deletedFields.empty()) {
    const auto aboveFields =
        fieldIds.empty() ? 1 : std::ranges::max(fieldIds, {}, &FieldIds::field).field + 1;
    // The next id must lie above each id in use: fields 3, 5 and 6 give at least 7, and a higher
    // value from the file stands.
    const auto nextFieldId = std::max(query_.nextFieldIdAsRead.value_or(1), aboveFields);
    const auto& asRead = query_.refreshFlagsAsRead;
    const auto refreshFlags = (query_.preserveColumnInfo ? kColumnInfoFlags.Mask() : 0) |
                              kHeadersInLastRefresh.If(query_.headersInLastRefresh);
    // The flags that go with the one of the column information stay as read while it holds.
    const bool columnInfoHolds =
        asRead && kPreservesColumnInfo.In(*asRead) == query_.preserveColumnInfo;
    // Bits taken out of the owned mask pass through KeepUnowned as they were read. Once
    // preserveColumnInfo differs from the file, they stay owned and are set or cleared as a group.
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
  // Closes the BrtBeginQSI that WriteSettings left open, so the refresh block lies inside it.
  out_.WriteEmptyRecord(BrtEndQSI);
  out_.Finish();
}

void KQueryTablePartWriter::WriteSettings() {
  // Any other refresh style sets neither of the last two bits.
  const auto written = EncodeFlags(query_, kFlags) |
                       kShrink.If(query_.refreshStyle == RefreshStyle::InsertDeleteCells) |
                       kOverwrite.If(query_.refreshStyle == RefreshStyle::OverwriteCells);
  // Both ways of growing set read as the one that inserts cells; they stay while it holds.
  const auto& asRead = query_.flagsAsRead;
  // Without flags from a file this is false, and both style bits come from refreshStyle.
  const bool styleHolds = asRead && RefreshStyleOf(*asRead) == query_.refreshStyle;
  const auto owned = kOwnedFlags & ~(styleHolds ? kShrink.Mask() | kOverwrite.Mask() : 0);
  const auto flags = KeepUnowned(asRead, owned, written);
  // The uid goes out ahead of BrtBeginQSI, not inside it.
  if (query_.uid) WriteUid(out_, ac_version::kQueryTableUid, *query_.uid);
  out_.BeginRecord(BrtBeginQSI).U32(flags).U16(query_.autoFormatId).U32(connectionId_);
  out_.WriteXLWideString(query_.name).EndRecord();
}

void KQueryTablePartWriter::WriteFields(std::span<const FieldIds> ids) {
  out_.BeginRecord(BrtBeginQSIFs).U32(ids.size()).EndRecord();
  for (size_t column = 0; column < ids.size(); ++column) {
    // A column beyond the query's fields gets an empty field: it has no name and so counts as
    // inserted by the user.
    const auto field = column < query_.fields.size() ? query_.fields[column] : QueryTableField{};
    const bool named = !field.name.empty();
    out_.BeginRecord(BrtBeginQSIF);
    const auto flags = kHasFieldName.If(named) | kUserInserted.If(!named || !field.fromSource);
    out_.U32(KeepUnowned(field.flagsAsRead, kOwnedFieldFlags, flags));
    out_.U32(ids[column].field).U32(ids[column].column);
    // The name follows only when kHasFieldName was set above, so the two must depend on the same
    // test.
    if (named) out_.WriteXLWideString(field.name);
    out_.EndRecord();
    out_.WriteEmptyRecord(BrtEndQSIF);
  }
  out_.WriteEmptyRecord(BrtEndQSIFs);
}

void KQueryTablePartWriter::WriteDeletedFields() {
  const auto& names = query_.deletedFields;
  // Without removed fields the whole list is left out, rather than written with a count of 0.
  if (names.empty()) return;
  out_.BeginRecord(BrtBeginDeletedNames).U32(names.size()).EndRecord();
  for (const auto& name : names) {
    out_.BeginRecord(BrtBeginDeletedName).WriteXLWideString(name).EndRecord();
    out_.WriteEmptyRecord(BrtEndDeletedName);
  }
  out_.WriteEmptyRecord(BrtEndDeletedNames);
}

}  // namespace xlsb
