#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"
#include "sdk/sheet_views.h"

namespace xlsb {

/// A selection as its record gives it, with the pane that it belongs to; none for a pane that
/// the format does not have.
struct KeptSelection {
  std::optional<Pane> pane;
  CellSelection selection;
};

/// Reads a sheet's views, each with its panes and the selection of its active pane.
class KSheetViewsReader {
 public:
  explicit KSheetViewsReader(const SheetSource& source) : source_(source) {}

  bool Offer();

  /// That of the view that the current record begins.
  void SetUid(std::optional<GUID> uid) { uid_ = uid; }

 private:
  void OnBrtBeginWsView(FieldCursor fields);
  void OnBrtBeginCsView(FieldCursor fields);
  void OnBrtPane(FieldCursor fields);
  void OnBrtSel(FieldCursor fields);
  void OnBrtEndWsView(FieldCursor fields);

  const SheetSource& source_;
  std::optional<SheetView> view_;
  std::vector<KeptSelection> selections_;
  std::optional<GUID> uid_;
};

/// Gives a view to a chart sheet whose part had none.
void EnsureSheetDefaultObject(ISheet& sheet);

// The fields that a custom view has in common with a view.

u8 DecodeGridColor(u8 icv);

/// None for a record that is cut short. The sizes are not negative, but may have a fraction.
std::optional<PaneSplit> DecodePane(FieldCursor fields);

/// None for a record that is cut short or has a range off the grid.
std::optional<KeptSelection> DecodeSelection(FieldCursor fields);

/// Gives the view the selection of its active pane and, in their order, those of the others.
void ApplyKeptSelections(SheetView& view, std::vector<KeptSelection> selections);

}  // namespace xlsb
