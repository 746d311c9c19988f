#pragma once

class OpenXmlPart;
class WorksheetPart;

namespace xlsb {

class KIOObjTable;
class KOoxmlWriteDrawingHelper;

/// Writes the VML part of the helper's sheet: the shapes that were registered with the helper, and
/// then the comments. Empties the helper's list and fills `objects`. Null when no part is needed.
OpenXmlPart* ExportSheetVmlDrawing(WorksheetPart& sheetPart, KOoxmlWriteDrawingHelper& helper,
                                   KIOObjTable& objects);

}  // namespace xlsb
