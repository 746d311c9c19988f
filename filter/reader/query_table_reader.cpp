/*
 * Reads one query-table part into a QueryTable and adds it to the sheet. The settings record names
 * a connection by its number in the file, which Read() exchanges for the one the book uses, so the
 * connections have to be read first. KListReader runs a handler for the part of a table, and
 * ReadSheetQueryTables() runs one for each part that belongs to the sheet itself.
 */
#include "filter/reader/query_table_reader.h"

#include "filter/core/biff12/connection_layout.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/reader/imported_links.h"
#include "filter/reader/sheet_source.h"
#include "sdk/package_parts.h"

namespace xlsb {

using namespace query_table;

KQueryTablePartHandler::KQueryTablePartHandler(const SheetSource& source,
                                               std::optional<u32> tableId)
    : source_(source), records_(source.context.GetProgressCallback()) {
  query_.tableId = tableId;
}

void KQueryTablePartHandler::Read(OpenXmlPart& part) {
  static constexpr auto kHandlers = MakeHandlerMap<KQueryTablePartHandler>({
      {BrtBeginQSI, &KQueryTablePartHandler::OnBrtBeginQSI},
      {BrtBeginQSIR, &KQueryTablePartHandler::OnBrtBeginQSIR},
      {BrtBeginQSIF, &KQueryTablePartHandler::OnBrtBeginQSIF},
      {BrtBeginDeletedName, &KQueryTablePartHandler::OnBrtBeginDeletedName},
      {BrtUid, &KQueryTablePartHandler::OnBrtUid},
  });
  records_.Attach(*part.GetStream());
  // A part that breaks off before its end record adds nothing, even if its settings were read.
  if (!kHandlers.ReadThrough(BrtEndQSI, *this, records_)) return;
  const auto connection = source_.context.Links().FindConnection(connectionId_);
  if (!connection) return;
  query_.connection = *connection;
  // The move gives query_ away, so a handler serves one part only.
  source_.sheet.Get<IQueryTables>().Add(std::move(query_));
}

void KQueryTablePartHandler::OnBrtBeginQSI(FieldCursor fields) {
  // A short record leaves the defaults in place, connection 1 among them.
  if (fields.Left() < kSettingsSize) return;
  const auto flags = fields.U32();
  query_.autoFormatId = fields.U16();
  connectionId_ = fields.U32();
  query_.name = fields.ReadXLWideString();
  query_.refreshStyle = RefreshStyleOf(flags);
  DecodeFlags(flags, kFlags, query_);
  query_.flagsAsRead = flags;
}

// The part holds one query table, whose uid stands before it.
void KQueryTablePartHandler::OnBrtUid(FieldCursor fields) { query_.uid = ReadUid(fields); }

void KQueryTablePartHandler::OnBrtBeginQSIR(FieldCursor fields) {
  if (fields.Left() < kRefreshSize) return;
  const auto flags = fields.U16();
  query_.preserveColumnInfo = kPreservesColumnInfo.In(flags);
  query_.headersInLastRefresh = kHeadersInLastRefresh.In(flags);
  // Kept whole beside the two decoded bits, so that the other flags are not lost.
  query_.refreshFlagsAsRead = flags;
  query_.nextFieldIdAsRead = fields.U32();
  query_.unboundColumnsLeft = fields.U16();
  query_.unboundColumnsRight = fields.U16();
}

void KQueryTablePartHandler::OnBrtBeginQSIF(FieldCursor fields) {
  if (fields.Left() < kFieldSize) return;
  const auto flags = fields.U32();
  const auto id = fields.U32();
  const auto columnId = fields.U32();
  // The record holds a name only when its flag says so, and the name comes after the fixed fields,
  // which is why those are read first.
  query_.fields.push_back({.name = kHasFieldName.In(flags) ? fields.ReadXLWideString() : WStr(),
                           .fromSource = !kUserInserted.In(flags),
                           .idAsRead = id,
                           .columnIdAsRead = columnId,
                           .flagsAsRead = flags});
}

void KQueryTablePartHandler::OnBrtBeginDeletedName(FieldCursor fields) {
  auto name = fields.ReadXLWideString();
  // A name has no fixed size to check beforehand, so the check follows the read, and a name that
  // is cut off is dropped.
  if (!fields.Overran()) query_.deletedFields.push_back(std::move(name));
}

void ReadSheetQueryTables(const SheetSource& source) {
  for (auto* part : source.part.GetQueryTableParts()) {
    // Each part gets a fresh handler, without a table id, as it belongs to no table.
    KQueryTablePartHandler(source, std::nullopt).Read(*part);
  }
}

}  // namespace xlsb
