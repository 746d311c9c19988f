#pragma once

#include "platform/text.h"

class IBook;
class SpreadsheetDocument;

namespace xlsb {

/// The description that the text of a file stands for: each line ends with CR LF.
WStr DescriptionOf(WStrView text);

/// Reads whichever of the extended, the core and the custom properties the package has.
void ReadDocumentProperties(SpreadsheetDocument& document, IBook& book);

/// Gives the host the package's thumbnail, when there is one.
void HandOverPackageStream(SpreadsheetDocument& document, IBook& book);

}  // namespace xlsb
