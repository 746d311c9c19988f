#pragma once

#include <optional>

#include "platform/guid.h"
#include "sdk/service.h"

/// A window on the book. Its place and size are in twentieths of a point.
struct BookWindow {
  i32 left = 0;
  i32 top = 0;
  u32 width = 28800;
  u32 height = 15000;

  bool hidden = false;

  /// Hidden so that only a macro shows it again, as the file says; none for a window that is so
  /// when it is hidden.
  std::optional<bool> veryHidden;
  bool minimized = false;
  bool showHorizontalScrollBar = true;
  bool showVerticalScrollBar = true;
  bool showSheetTabs = true;

  u32 activeSheet = 0;
  u32 firstVisibleTab = 0;

  /// The tabs' share of the bottom edge, in thousandths.
  u32 tabRatio = 600;

  /// An AutoFilter's list groups dates by year, month and day.
  bool groupDatesInFilters = true;

  /// Names the window to programs that merge the changes of several authors.
  std::optional<GUID> uid;

  /// The flags as the file had them; none for a window that the host made.
  std::optional<u8> flagsAsRead;

  friend bool operator==(const BookWindow&, const BookWindow&) = default;
};

class IBookWindows : public Service<BookService::Windows> {
 public:
  /// Never empty: a book that was given no window has a default one.
  virtual std::span<const BookWindow> Windows() const = 0;
  virtual void AddWindow(const BookWindow& window) = 0;
};
