/*
 * Encodes which parts of its style a table or pivot table shows as a single record, the flags
 * first and then the style's name.
 */
#include "filter/writer/table_style_client.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/format_layout.h"
#include "filter/core/biff12/record_writer.h"

namespace xlsb {

void WriteTableStyleClient(KXlsbRecordWriter& out, const TableStyleInfo& info,
                           const ITableStyles& styles, bool pivot) {
  using namespace table_style_client_layout;
  // Header bits need a pivot table, so `pivot` goes to OwnedFlags as well: the bits this code may
  // overwrite depend on it.
  const u32 flags = kFirstColumn.If(info.firstColumn) | kLastColumn.If(info.lastColumn) |
                    kRowStripes.If(info.rowStripes) | kColumnStripes.If(info.columnStripes) |
                    kRowHeaders.If(pivot && info.rowHeaders) |
                    kColumnHeaders.If(pivot && info.columnHeaders);
  out.BeginRecord(BrtTableStyleClient)
      .U16(KeepUnowned(info.flagsAsRead, OwnedFlags(pivot), flags))
      .WriteXLNullableWideString(styles.NameOf(info.style))
      .EndRecord();
}

}  // namespace xlsb
