// The VML part with the pictures of a sheet's headers and footers. A picture's id names its place.
#pragma once

class OpenXmlPart;
class WorksheetPart;

namespace xlsb {

class KOoxmlWriteDrawingHelper;
class KXlsxDrawingHelper;

/// Reads the pictures into the helper's sheet.
void ReadHeaderFooterVml(OpenXmlPart& part, KXlsxDrawingHelper& helper);

/// Writes those of the helper's sheet. Null when it has none.
OpenXmlPart* ExportHeaderFooterVml(WorksheetPart& sheetPart, KOoxmlWriteDrawingHelper& helper);

}  // namespace xlsb
