// The dvExts item: the host's further settings for drop-down lists.
#pragma once

class IBook;
class OpenXmlPart;

namespace xlsb {

class KXlsbWriterEnv;

void ReadDataValidationExt(OpenXmlPart& item, IBook& book);

/// Writes the extensions that are in use. A book without any extension gets no item.
void WriteDataValidationExt(const KXlsbWriterEnv& env);

}  // namespace xlsb
