// The XML-maps part. The cells and columns that are bound to a map are saved with the tables.
#pragma once

class WorkbookPart;

namespace xlsb {

class KXlsbImportContext;
class KXlsbWriterEnv;

/// After the connections, and before the tables.
void ImportXmlMaps(const WorkbookPart& workbook, KXlsbImportContext& context);

/// After the connections. Nothing is written without maps, or when a schema is missing or empty.
void WriteXmlMaps(const KXlsbWriterEnv& env);

}  // namespace xlsb
