/*
 * Writes a flag byte, the text and, if there are any, its font runs into a record that the caller
 * has begun and will end.
 */
#include "filter/writer/rich_string.h"

#include "filter/core/biff12/checked_u16.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/sheet_data_layout.h"

namespace xlsb {

void WriteRichStr(KXlsbRecordWriter& out, const RichText& text) {
  out.U8(rich_string::kHasRuns.If(!text.runs.empty())).WriteXLWideString(text.text);
  if (text.runs.empty()) return;

  std::vector<TextRun> runs;
  for (const auto& run : text.runs) {
    // Only neighbours are compared: starts 0, 4, 4 leave 0 and the second 4.
    if (!runs.empty() && runs.back().start == run.start) runs.pop_back();
    runs.push_back(run);
  }
  out.U32(runs.size());
  for (const auto& run : runs) out.U16(run.start).U16(CheckedU16(run.font));
}

}  // namespace xlsb
