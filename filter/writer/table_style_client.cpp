#include "filter/writer/table_style_client.h"

#include "filter/core/biff12/format_layout.h"
#include "filter/core/biff12/record_writer.h"

namespace xlsb {

void WriteTableStyleClient(KXlsbRecordWriter& out, const TableStyleInfo& info,
                           const ITableStyles& styles) {
  using namespace table_style_client_layout;
  out.BeginRecord(BrtTableStyleClient)
      .U16(kFirstColumn.If(info.firstColumn) | kLastColumn.If(info.lastColumn) |
           kRowStripes.If(info.rowStripes) | kColumnStripes.If(info.columnStripes) |
           kRowHeaders.If(info.rowHeaders) | kColumnHeaders.If(info.columnHeaders))
      .WriteXLNullableWideString(styles.NameOf(info.style))
      .EndRecord();
}

}  // namespace xlsb
