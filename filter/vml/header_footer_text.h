#pragma once

#include "sdk/page_setup.h"

namespace xlsb {

/// Cuts the text of a header or footer at its "&L", "&C" and "&R" codes. What stands before the
/// first code is centred, a repeated code adds to its section, and "&&" is a plain ampersand.
HeaderFooterSectionTexts SplitHeaderFooterSections(WStrView text);

/// Spells the Chinese style name for bold italic as the host's fonts do, in two words.
void NormalizeHeaderFooterFontItems(WStr& section);

}  // namespace xlsb
