#pragma once

class WorkbookPart;

namespace xlsb {

class KXlsbImportContext;

/// Hands the host's store every custom XML item but those that hold the suite's own data.
void ImportCustomXmlParts(const WorkbookPart& workbook, KXlsbImportContext& context);

/// Reads the items that hold the suite's own data, which refer to sheets and linked books.
void ReadCustomXmlParts(const WorkbookPart& workbook, KXlsbImportContext& context);

}  // namespace xlsb
