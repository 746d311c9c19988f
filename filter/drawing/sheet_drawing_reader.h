#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"

namespace xlsb {

class KShapeIndexMap;

/// The records that name a sheet's drawing and its background picture, which are read at its end.
class KSheetDrawingReader {
 public:
  explicit KSheetDrawingReader(const SheetSource& source) : source_(source) {}

  bool Offer();

  /// Enters the shapes in `shapeIndexes`, where the VML part finds its twins.
  void ReadDrawing(KShapeIndexMap& shapeIndexes) const;
  void ReadBackgroundPicture() const;

 private:
  void OnBrtDrawing(FieldCursor fields) { drawingId_ = fields.ReadXLWideString(); }
  void OnBrtBkHim(FieldCursor fields) { backgroundId_ = fields.ReadXLWideString(); }

  const SheetSource& source_;
  WStr drawingId_;
  WStr backgroundId_;
};

}  // namespace xlsb
