#pragma once

class IBook;
class SpreadsheetDocument;

namespace xlsb {

/// Reads whichever of the extended, the core and the custom properties the package has.
void ReadDocumentProperties(SpreadsheetDocument& document, IBook& book);

/// Gives the host the package's thumbnail, when there is one.
void HandOverPackageStream(SpreadsheetDocument& document, IBook& book);

}  // namespace xlsb
