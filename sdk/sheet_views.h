// How a sheet looks in each of the book's windows.
#pragma once

#include <optional>

#include "platform/guid.h"
#include "sdk/range.h"
#include "sdk/service.h"

enum class ViewMode : u8 { Normal = 0, PageBreakPreview = 1, PageLayout = 2 };
enum class Pane : u8 { BottomRight = 0, TopRight = 1, BottomLeft = 2, TopLeft = 3 };

/// In percent. A view remembers one for each mode.
struct ViewZooms {
  static constexpr u16 kFullSize = 100;

  u16 normal = kFullSize;
  u16 pageBreakPreview = kFullSize;
  u16 pageLayout = kFullSize;

  bool operator==(const ViewZooms&) const = default;
};

/// The zoom of a mode, in a ViewZooms that may be const.
constexpr auto& ZoomOf(auto& zooms, ViewMode mode) {
  if (mode == ViewMode::PageBreakPreview) return zooms.pageBreakPreview;
  return mode == ViewMode::PageLayout ? zooms.pageLayout : zooms.normal;
}

struct PaneSplit {
  /// The size of the top-left pane: in columns and rows when it is frozen, else in twips.
  double width = 0;
  double height = 0;

  /// The first cell that the bottom-right pane shows.
  CellAddress topLeft;
  Pane active = Pane::TopLeft;

  bool frozen = false;
  /// No split is left when the panes are unfrozen.
  bool frozenWithoutSplit = false;

  /// Of a split from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};

  bool operator==(const PaneSplit&) const = default;
};

struct CellSelection {
  RangeList ranges{CellRange{}};
  CellAddress activeCell;

  /// The place in `ranges` of the one with the active cell.
  u32 activeRange = 0;

  bool operator==(const CellSelection&) const = default;
};

struct PaneSelection {
  Pane pane = Pane::TopLeft;
  CellSelection selection;

  bool operator==(const PaneSelection&) const = default;
};

struct SheetView {
  /// Grid colours beside the palette's indexes.
  static constexpr u8 kBackgroundColor = 254;
  static constexpr u8 kAutomaticColor = 255;

  ViewMode mode = ViewMode::Normal;
  ViewZooms zooms{};
  /// The zoom that the file remembers for each mode, 0 where it remembers none; a save keeps
  /// those that agree with `zooms`. None for a view without a file behind it.
  std::optional<ViewZooms> rememberedZooms{};

  /// The first cell that shows.
  CellAddress topLeft{};
  std::optional<PaneSplit> split{};

  /// That of the active pane.
  CellSelection selection{};
  /// Those of the other panes, which come back when the user moves to them.
  std::vector<PaneSelection> otherSelections{};
  /// How many of those come before that of the active pane; none: all.
  std::optional<size_t> activeSelectionPlace{};

  bool tabSelected = false;
  bool rightToLeft = false;
  /// The window cannot be moved or sized.
  bool windowProtected = false;
  bool showFormulas = false;
  bool showGridlines = true;
  bool showHeadings = true;
  bool showZeros = true;
  bool showOutlineSymbols = true;
  bool showRuler = true;
  /// The margins between the pages of the page layout.
  bool showWhiteSpace = true;
  u8 gridColor = kAutomaticColor;
  /// The three bytes after the grid's colour, which a file's writer may fill. Saved as read.
  u32 afterGridColorAsRead = 0;

  /// The index of the grid's colour as a file gave it, with the colour that the view took from it:
  /// the system's colours that the palette does not hold, and the index that the flag of the
  /// default colour overrules, are saved as read while the view keeps that colour.
  struct GridColorAsRead {
    u8 index = 0;
    u8 color = kAutomaticColor;

    bool operator==(const GridColorAsRead&) const = default;
  };
  std::optional<GridColorAsRead> gridColorAsRead{};

  /// Of a sheet's own view from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};
  /// The number of the book's window that a file gave the view; saved as read. A view made in the
  /// host is that of the window in its place.
  std::optional<u32> windowAsRead{};

  /// Tells this view from others when versions of the book are merged.
  std::optional<GUID> uid{};

  bool operator==(const SheetView&) const = default;
};

class ISheetViews : public Service<SheetService::Views> {
 public:
  /// In the order of the book's windows; may be empty.
  virtual std::span<const SheetView> All() const = 0;
  virtual void Add(SheetView view) = 0;
};
