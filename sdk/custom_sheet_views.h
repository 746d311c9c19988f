// A sheet's share of the book's custom views (see sdk/custom_book_views.h).
#pragma once

#include <memory>

#include "platform/guid.h"
#include "sdk/auto_filter.h"
#include "sdk/page_setup.h"
#include "sdk/rare_optional.h"
#include "sdk/sheet_views.h"
#include "sdk/workbook.h"

struct CustomSheetView {
  GUID guid;
  SheetView view;
  SheetVisibility visibility = SheetVisibility::Visible;
  bool showPageBreaks = false;

  // What the view hides and prints is kept in hidden names that carry its GUID.
  bool hasHiddenRows = false;
  bool hasHiddenColumns = false;
  bool hasPrintArea = false;

  bool filterMode = false;
  bool showAutoFilter = false;
  bool filterUnique = false;

  /// Held apart, so that a view that keeps neither costs little more than how it shows the sheet.
  /// Views whose settings come from their flags alone may share them, so they are never changed in
  /// place.
  std::shared_ptr<const PrintSettings> print;
  /// The print records that the file's view lacks; a save writes none of them while they say no
  /// more than the view's own flags or the defaults.
  AbsentPrintRecords absentPrintRecords;
  RareOptional<AutoFilter> filter;

  /// The sheet's id as the file's view gives it, which older files count otherwise; none: the
  /// sheet's own.
  std::optional<u32> sheetIdAsRead;
  /// The high half of the zoom's word, which a file's writer may fill. Saved as read.
  u16 afterZoomAsRead = 0;

  /// The cells that the view showed, from its top left one; none where only that one is known.
  std::optional<CellRange> shownCells;

  /// The file's flags, of which a save changes only those that the members stand for. None for
  /// a view without a file behind it.
  std::optional<u32> flagsAsRead;
};

class ICustomSheetViews : public Service<SheetService::CustomViews> {
 public:
  virtual std::span<const CustomSheetView> All() const = 0;
  virtual void Add(CustomSheetView view) = 0;
};
