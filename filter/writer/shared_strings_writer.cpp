/*
 * Writes the strings whose ids the shared-string table has gathered, taking each text from the
 * book. Items keep the order of the table's entries, since cells refer to a string by its place in
 * this part.
 */
#include "filter/writer/shared_strings_writer.h"

#include "filter/core/biff12/record_writer.h"
#include "filter/writer/rich_string.h"
#include "filter/writer/sheet/sst_table.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"

namespace xlsb {

void KSharedStringsPartWriter::Write() {
  const auto& table = env_.SharedStrings();
  if (table.Entries().empty()) return;
  const auto& strings = env_.Book().Get<IStrings>();

  KXlsbRecordWriter out(env_.GetWorkbookPart().AddShareStringsPart());
  // The second count must equal the number of items that follow.
  out.BeginRecord(BrtBeginSst).U32(table.TotalCount()).U32(table.Entries().size()).EndRecord();
  for (const auto id : table.Entries()) WriteItem(out, strings.String(id));
  out.WriteEmptyRecord(BrtEndSst);
  out.Finish();
}

void KSharedStringsPartWriter::WriteItem(KXlsbRecordWriter& out, const RichText& text) {
  // Checked for each item, so a long table can be cancelled midway.
  env_.ThrowIfCancelled();
  WriteRichStr(out.BeginRecord(BrtSSTItem), text);
  out.EndRecord();
}

}  // namespace xlsb
