// Reference tokens from the fields of a parsed formula. They are on the formula's own sheet until
// the caller gives them a book and sheets.
#pragma once

#include "platform/byte_cursor.h"
#include "sdk/token.h"

namespace xlsb {

/// A row, and a column with the two relative flags.
struct RgceLoc {
  u32 row = 0;
  u16 columnWord = 0;
};

/// What the relative parts of a reference hold.
enum class RelativeParts { Places, Offsets };

RefToken MakeCellRefToken(RgceLoc cell, RelativeParts relativeParts = RelativeParts::Places);

/// An area that spans the grid becomes whole rows or whole columns.
RefToken MakeAreaRefToken(RgceLoc first, RgceLoc last, RelativeParts relativeParts);

/// A row has 16 bits in the name of another book, and 32 everywhere else.
enum class RowWidth { Narrow, Wide };

/// Reads the rows and columns of the reference that a name stands for.
RefToken ReadNameReference(ByteCursor& fields, bool isArea, RowWidth width);

/// In ascending order. A span that has lost one end has lost both.
SheetSpan MakeSheetSpan(i32 first, i32 last);

}  // namespace xlsb
