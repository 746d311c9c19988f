// A sheet's share of the book's custom views (see sdk/custom_book_views.h).
#pragma once

#include "platform/guid.h"
#include "sdk/auto_filter.h"
#include "sdk/page_setup.h"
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

  std::optional<PrintSettings> print;
  std::optional<AutoFilter> filter;
};

class ICustomSheetViews : public Service<SheetService::CustomViews> {
 public:
  virtual std::span<const CustomSheetView> All() const = 0;
  virtual void Add(CustomSheetView view) = 0;
};
