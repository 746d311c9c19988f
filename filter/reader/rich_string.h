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
  /// Before the first, the text is in the font of whatever shows it.
  std::vector<XlsbRichRun> runs;
  u8 flags = 0;
};

/// A text too long for a cell is cut and has no runs; a run that begins before the one before it
/// is left out, and one that begins with it takes its place. Phonetic text is not read.
XlsbRichStr ReadRichStr(FieldCursor& fields, const KImportedStyles& styles);

/// A run without a font gets the fallback font. With `leadingFont`, the text before the first run
/// gets a run of its own in that font.
RichText ToRichText(XlsbRichStr string, KImportedStyles& styles,
                    std::optional<FontId> leadingFont = std::nullopt);

}  // namespace xlsb
