#pragma once

class ISheet;
class OpenXmlPart;

namespace xlsb {

class KXlsbImportContext;

/// Adds the part's cache to the book. The pivot caches must have been read.
void ReadSlicerCachePart(KXlsbImportContext& context, OpenXmlPart& part);

/// Adds the part's slicers to the sheet.
void ReadSlicerPart(KXlsbImportContext& context, OpenXmlPart& part, ISheet& sheet);

}  // namespace xlsb
