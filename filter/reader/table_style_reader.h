#pragma once

#include "filter/core/biff12/record_reader.h"
#include "sdk/table_styles.h"

namespace xlsb {

class KImportedStyles;
class KXlsbImportContext;

/// Reads the table, pivot and slicer styles of the styles part, which follow their formats.
class KTableStyleReader {
 public:
  explicit KTableStyleReader(KXlsbImportContext& context);

  /// Takes the current record when it is one of those.
  bool Offer(const KXlsbRecordReader& records);

 private:
  void OnBrtBeginTableStyles(FieldCursor fields);
  void OnBrtBeginTableStyle(FieldCursor fields);
  void OnBrtTableStyleElement(FieldCursor fields);
  void OnBrtEndTableStyles(FieldCursor);
  void OnBrtBeginSlicerStyles(FieldCursor fields);
  void OnBrtBeginSlicerStyle(FieldCursor fields);
  void OnBrtSlicerStyleElement(FieldCursor fields);
  void OnBrtEndSlicerStyles(FieldCursor);
  void OnBrtBeginTimelineStyles(FieldCursor fields);
  void OnBrtBeginTimelineStyle(FieldCursor fields);
  void OnBrtTimelineStyleElement(FieldCursor fields);
  void OnBrtEndTimelineStyle(FieldCursor);
  void OnBrtEndTimelineStyles(FieldCursor);
  void OnBrtUid(FieldCursor fields) { styleId_ = fields.Guid(); }
  void FinishTableStyle(FieldCursor);

  void AddElement(TableElementType type, const Dxf* format, u32 stripeSize);

  const KImportedStyles& imported_;
  ITableStyles& host_;
  TableStyle style_;

  /// Of the style that follows.
  std::optional<GUID> styleId_;
  // A default may be a style that is yet to be read.
  WStr defaultTableStyle_;
  WStr defaultPivotStyle_;
  WStr defaultSlicerStyle_;
  std::optional<TimelineStyles> timelines_;
  std::optional<TimelineStyle> timeline_;
};

}  // namespace xlsb
