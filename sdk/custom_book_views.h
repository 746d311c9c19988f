// Named views that the user can return to. Each sheet keeps its own share under the view's GUID.
#pragma once

#include <optional>

#include "platform/guid.h"
#include "sdk/service.h"

enum class WindowState : u8 { Normal = 0, Minimized = 1, Maximized = 2 };
enum class CommentDisplay : i8 { IndicatorOnly = -1, None = 0, IndicatorAndComment = 1 };
enum class ObjectDisplay : u8 { All = 0, Placeholders = 1, None = 2 };

struct CustomBookView {
  GUID guid;
  WStr name;

  /// A sheet's index, or -1.
  i32 activeSheet = -1;

  /// The tab id that the file gave for an active sheet that is none of the book's; 0 when there is
  /// no such id.
  u32 missingSheetTabId = 0;

  i32 left = 0;
  i32 top = 0;
  i32 width = 0;
  i32 height = 0;
  WindowState windowState = WindowState::Normal;

  /// The tabs' share of the bottom edge, in thousandths.
  u32 tabRatio = 600;

  bool showFormulaBar = true;
  bool showStatusBar = true;
  bool showHorizontalScrollBar = true;
  bool showVerticalScrollBar = true;
  bool showSheetTabs = true;
  CommentDisplay comments = CommentDisplay::IndicatorOnly;
  ObjectDisplay objects = ObjectDisplay::All;

  bool includesPrintSettings = false;

  /// Also the hidden rows and columns.
  bool includesFilterSettings = false;

  /// The view of one user of a shared book, with the way that the others' changes reach it.
  bool personal = false;
  bool updateAutomatically = false;
  bool savedChangesWin = false;
  bool onlyReceiveChanges = false;
  u16 minutesBetweenUpdates = 0xFFFF;

  /// The file's flags, of which a save changes only those that the members stand for. None for a
  /// view without a file behind it.
  std::optional<u32> flagsAsRead{};

  friend bool operator==(const CustomBookView&, const CustomBookView&) = default;
};

class ICustomBookViews : public Service<BookService::CustomViews> {
 public:
  virtual std::span<const CustomBookView> Views() const = 0;
  virtual void AddView(const CustomBookView& view) = 0;
};
