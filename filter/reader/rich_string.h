#pragma once

#include <optional>

#include "filter/core/biff12/field_cursor.h"
#include "sdk/strings.h"

namespace xlsb {

class KImportedStyles;

inline constexpr size_t kMaxCellTextLength = 32767;

struct XlsbRichRun {
  u16 start = 0;
  /// None when the file names no font, or one that it lacks.
  std::optional<FontId> font;
};

/// A RichStr as the file has it.
struct XlsbRichStr {
  WStr text;
  /// When there are any, the first starts at 0.
  std::vector<XlsbRichRun> runs;

  bool StartsInCellFont() const { return !runs.empty() && !runs.front().font; }
};

/// A text too long for a cell is cut and has no runs. Phonetic text is not read.
XlsbRichStr ReadRichStr(FieldCursor& fields, const KImportedStyles& styles);

/// A first run without a font gets `cellFont`; any other, and failing that, the fallback font.
RichText ToRichText(XlsbRichStr string, KImportedStyles& styles,
                    std::optional<FontId> cellFont = std::nullopt);

}  // namespace xlsb
