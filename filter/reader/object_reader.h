#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"
#include "filter/vml/object_table.h"

namespace xlsb {

class KShapeIndexMap;

/// The records of a sheet's OLE objects, ActiveX controls and VML parts.
class KObjectReader {
 public:
  explicit KObjectReader(const SheetSource& source) : source_(source) {}

  bool Offer();

  /// At the end of the sheet, after the drawing part has entered its shapes in `shapes`.
  void ReadVmlParts(KShapeIndexMap& shapes) const;

 private:
  void OnBrtLegacyDrawing(FieldCursor fields);
  void OnBrtLegacyDrawingHF(FieldCursor fields);
  void OnBrtOleObject(FieldCursor fields);
  void OnBrtActiveX(FieldCursor fields);

  std::optional<ObjectLink> GetOleLinkSource(FieldCursor& fields) const;

  const SheetSource& source_;
  KIOObjTable objects_;
  WStr vmlDrawingId_;
  WStr headerFooterId_;
};

}  // namespace xlsb
