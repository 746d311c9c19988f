// What follows a formula's tokens because it does not fit in them, both ways.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/field_writer.h"
#include "sdk/token.h"

namespace xlsb {

/// The longest string constant; a longer one is cut when it is written.
inline constexpr size_t kLongestFormulaString = 255;

/// PtgExtraArray; none when it is malformed.
std::optional<MatrixToken> ReadArrayConstant(FieldCursor& extra);

/// Throws kFormulaNotSaved when the elements do not fill the rows.
void WriteArrayConstant(FieldWriter& extra, const MatrixToken& matrix);

/// PtgExtraList, as ExternalTableRefToken::names; none when it is malformed.
std::optional<std::vector<WStr>> ReadTableNames(FieldCursor& extra);
void BuildTableRefData(FieldWriter& extra, const ExternalTableRefToken& table);

}  // namespace xlsb
