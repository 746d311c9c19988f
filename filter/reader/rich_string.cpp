#include "filter/reader/rich_string.h"

#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/core/imported_styles.h"

namespace xlsb {

XlsbRichStr ReadRichStr(FieldCursor& fields, const KImportedStyles& styles) {
  const auto flags = fields.U8();
  XlsbRichStr string{fields.ReadWholeXLWideString()};
  string.flags = flags;
  if (string.text.size() > kMaxCellTextLength) {
    string.text.resize(kMaxCellTextLength);
    return string;
  }
  if (!rich_string::kHasRuns.In(flags)) return string;

  auto count = fields.U32();
  if (count > rich_string::kMaxRuns) return string;
  for (; count > 0 && fields.Left() >= rich_string::kRunSize; --count) {
    const auto start = fields.U16();
    const auto font = styles.Font(fields.U16());
    // A run that begins where the one before it does leaves that one nothing. One that begins
    // before it is damaged, and a reader refuses the text that keeps it.
    if (!string.runs.empty() && start <= string.runs.back().start) {
      if (start == string.runs.back().start) string.runs.back().font = font;
      continue;
    }
    string.runs.push_back({start, font});
  }
  return string;
}

RichText ToRichText(XlsbRichStr string, KImportedStyles& styles,
                    std::optional<FontId> leadingFont) {
  RichText text{std::move(string.text)};
  // Most texts have no runs, and then no memory is taken for them.
  if (!string.runs.empty()) text.runs.reserve(string.runs.size() + 1);
  if (leadingFont && !string.runs.empty() && string.runs.front().start != 0) {
    text.runs.push_back({0, *leadingFont});
  }
  for (const auto& run : string.runs) {
    text.runs.push_back({run.start, run.font ? *run.font : styles.FallbackFont()});
  }
  return text;
}

}  // namespace xlsb
