// The pieces of formula text that need no book.
#pragma once

#include "sdk/token.h"

namespace host {

/// "A1", "$A$1:B2", "A:C" or "1:3", without the sheets.
WStr AddressText(const RefToken& ref);

/// The whole text must be such an address, on the grid.
std::optional<RefToken> ParseAddress(WStrView text);

/// "#DIV/0!"
WStrView ErrorText(ErrorCode code);

/// The error whose text `text` begins with, without regard to case.
std::optional<ErrorCode> LeadingError(WStrView text);

/// Between two `quote`s, with those inside doubled.
WStr Quoted(WStrView text, char16_t quote);

/// Whether a name, or a sheet's name without quotes, may have the character.
bool IsNameCharacter(char16_t character);

bool SheetNameNeedsQuotes(WStrView name);

}  // namespace host
