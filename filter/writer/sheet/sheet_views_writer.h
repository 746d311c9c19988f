#pragma once

#include "filter/writer/sheet/sheet_target.h"

struct CustomSheetView;
struct SheetView;

namespace xlsb {

class KSheetViewsWriter {
 public:
  explicit KSheetViewsWriter(const SheetTarget& target) : target_(target), out_(target.out) {}

  /// The views that the book has windows for.
  void Write() const;

  /// Throws E_INVALIDARG for a view whose first cell is off the grid.
  void WriteCustomViews() const;

 private:
  void WriteView(const SheetView& view, size_t window) const;
  void WritePivotSelections(const SheetView& view) const;
  void WriteCustomView(const CustomSheetView& custom) const;
  void WriteUserShView(const CustomSheetView& custom) const;

  const SheetTarget& target_;
  KXlsbRecordWriter& out_;
};

}  // namespace xlsb
