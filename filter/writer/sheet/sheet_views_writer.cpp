#include "filter/writer/sheet/sheet_views_writer.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/page_setup_layout.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/sheet_view_layout.h"
#include "filter/pivot/sheet_pivots.h"
#include "filter/writer/sheet/auto_filter_writer.h"
#include "filter/writer/sheet/print_settings_writer.h"
#include "filter/writer/writer_env.h"
#include "sdk/book_windows.h"

namespace xlsb {
namespace {

CellAddress NearestOnGrid(CellAddress cell) {
  return {std::clamp(cell.row, 0, kLastRow), std::clamp(cell.column, 0, kLastColumn)};
}

/// Of frozen panes, only the one that scrolls both ways can be the active one.
Pane ActivePaneToPnn(const SheetView& view) {
  if (!view.split) return Pane::TopLeft;
  const auto& split = *view.split;
  if (!split.frozen) return split.active;
  const bool hasColumns = split.width > 0;
  const bool hasRows = split.height > 0;
  if (hasColumns == hasRows) return Pane::BottomRight;
  return hasColumns ? Pane::TopRight : Pane::BottomLeft;
}

/// The panes for which a pivot selection is repeated, in their order.
std::vector<Pane> PanesOfPivotSelection(const SheetView& view) {
  using enum Pane;
  const bool hasColumns = view.split && view.split->width > 0;
  const bool hasRows = view.split && view.split->height > 0;
  if (!hasColumns && !hasRows) return {BottomRight};

  const auto active = ActivePaneToPnn(view);
  if (active == BottomRight) return {BottomRight, TopRight, BottomLeft, TopLeft};
  if (hasColumns && hasRows) {
    if (active == TopRight) return {BottomRight, BottomLeft, TopRight, TopLeft};
    if (active == BottomLeft) return {TopRight, BottomLeft, TopLeft, BottomRight};
    return {TopLeft, BottomLeft, TopRight, BottomRight};
  }
  if (active == TopRight) return {BottomRight, BottomLeft};
  return {active == TopLeft && hasColumns ? BottomLeft : TopRight, BottomRight};
}

/// The zooms that stand after the current one.
ViewZooms RememberedZooms(const SheetView& view) {
  auto zooms = view.zooms;
  for (auto* zoom : {&zooms.normal, &zooms.pageBreakPreview, &zooms.pageLayout}) {
    if (*zoom == ViewZooms::kFullSize) *zoom = ws_view::kDefaultZoom;
  }
  if (view.mode != ViewMode::Normal) {
    zooms.normal = view.zooms.normal;
    ZoomOf(zooms, view.mode) = ViewZooms::kFullSize;
  }
  if (!view.rememberedZooms) return zooms;

  // The current mode's zoom stands before these, so the file's own value of its place is kept.
  const auto& remembered = *view.rememberedZooms;
  constexpr ViewMode kModes[] = {ViewMode::Normal, ViewMode::PageBreakPreview,
                                 ViewMode::PageLayout};
  for (const auto mode : kModes) {
    const auto asRead = ZoomOf(remembered, mode);
    const auto meant = asRead == ws_view::kDefaultZoom ? ViewZooms::kFullSize : asRead;
    if (mode == view.mode || meant == ZoomOf(view.zooms, mode)) ZoomOf(zooms, mode) = asRead;
  }
  return zooms;
}

/// An active cell that is not selected moves to the start of the last range.
/// Where the active cell of a selection stands, and which of its ranges holds it.
struct ActivePlace {
  CellAddress cell;
  u32 range = 0;
};

ActivePlace PlaceAsKept(const CellSelection& selection) {
  return {selection.activeCell, selection.activeRange};
}

/// Only the place, since a selection may hold very many ranges.
ActivePlace PlaceWithActiveCellSelected(const CellSelection& selection) {
  const auto& ranges = selection.ranges;
  const auto holder = std::ranges::find_if(
      ranges, [&](const CellRange& range) { return range.Contains(selection.activeCell); });
  if (holder != ranges.end()) {
    return {selection.activeCell, static_cast<u32>(holder - ranges.begin())};
  }
  if (!ranges.empty()) return {ranges.back().TopLeft(), 0};
  return PlaceAsKept(selection);
}

void WritePane(KXlsbRecordWriter& out, const SheetView& view) {
  if (!view.split) return;
  const auto& split = *view.split;
  const auto topLeft = NearestOnGrid(split.topLeft);
  out.BeginRecord(BrtPane)
      .F64(std::max(split.width, 0.0))
      .F64(std::max(split.height, 0.0))
      .I32(topLeft.row)
      .I32(topLeft.column)
      .U32(ActivePaneToPnn(view))
      .U8(KeepUnowned(split.flagsAsRead, pane::kOwnedFlags,
                      pane::kFrozen.If(split.frozen) |
                          pane::kFrozenWithoutSplit.If(split.frozen && split.frozenWithoutSplit)))
      .EndRecord();
}

void WriteSelection(KXlsbRecordWriter& out, Pane pane, const CellSelection& selection,
                    ActivePlace place) {
  if (selection.ranges.empty()) return;
  out.BeginRecord(BrtSel)
      .U32(pane)
      .I32(place.cell.row)
      .I32(place.cell.column)
      .U32(place.range)
      .Ranges(selection.ranges)
      .EndRecord();
}

/// Those of the other panes stand where the file had them around that of the active pane.
void WriteSelections(KXlsbRecordWriter& out, const SheetView& view, ActivePlace active) {
  const std::span<const PaneSelection> others = view.otherSelections;
  const auto before = std::min(view.activeSelectionPlace.value_or(others.size()), others.size());
  const auto writeOther = [&](const PaneSelection& other) {
    WriteSelection(out, other.pane, other.selection, PlaceAsKept(other.selection));
  };
  for (const auto& other : others.first(before)) writeOther(other);
  WriteSelection(out, ActivePaneToPnn(view), view.selection, active);
  for (const auto& other : others.subspan(before)) writeOther(other);
}

/// The view's word and its print-options record each say how the view prints, and a file may have
/// them disagree. The model takes the record; the word keeps its own bits while the options are as
/// the record had them.
u32 OwnedPrintFlags(const PrintOptions& options) {
  using namespace user_view;
  if (!options.flagsAsRead) return MaskOf(kPrintFlags) | kFitToPages.Mask();
  PrintOptions asRead;
  DecodeFlags(*options.flagsAsRead, print_options::kFlags, asRead);
  return (EncodeFlags(options, kPrintFlags) ^ EncodeFlags(asRead, kPrintFlags)) |
         kFitToPages.Mask();
}

u32 UserViewFlags(const CustomSheetView& custom) {
  using namespace user_view;
  const auto& print = custom.print;
  const auto modelFlags = MaskOf(kFlags) | MaskOf(kDisplayFlags) | kVisibility.Mask() |
                          kPageBreakPreview.Mask() | kPageLayout.Mask() |
                          (print ? OwnedPrintFlags(print->options) : 0);
  const auto written =
      EncodeFlags(custom, kFlags) | EncodeFlags(custom.view, kDisplayFlags) |
      (print ? EncodeFlags(print->options, kPrintFlags) | kFitToPages.If(print->fitToPages) : 0) |
      kVisibility.With(custom.visibility) |
      kPageBreakPreview.If(custom.view.mode == ViewMode::PageBreakPreview) |
      kPageLayout.If(custom.view.mode == ViewMode::PageLayout);
  return KeepUnowned(custom.flagsAsRead, modelFlags, written);
}

CellRange ShownCells(const CustomSheetView& custom) {
  const auto topLeft = NearestOnGrid(custom.view.topLeft);
  const auto& shown = custom.shownCells;
  return shown && shown->TopLeft() == topLeft ? *shown : CellRange::Of(topLeft);
}

/// `sameMeaning` is false where the index as read would now be read otherwise.
u32 GridColorIndex(const SheetView& view, bool sameMeaning = true) {
  const auto& read = view.gridColorAsRead;
  return read && sameMeaning && read->color == view.gridColor ? read->index
                                                              : ColorIndexToIcv(view.gridColor);
}

}  // namespace

void KSheetViewsWriter::Write() const {
  const auto views = target_.sheet.Get<ISheetViews>().All();
  const auto windows = target_.env.Book().Get<IBookWindows>().Windows();
  const auto count = std::min(views.size(), windows.size());
  if (count == 0) return;
  out_.WriteEmptyRecord(BrtBeginWsViews);
  for (size_t window = 0; window < count; ++window) WriteView(views[window], window);
  out_.WriteEmptyRecord(BrtEndWsViews);
}

void KSheetViewsWriter::WriteView(const SheetView& view, size_t window) const {
  using namespace ws_view;
  const auto zooms = RememberedZooms(view);
  const auto topLeft = NearestOnGrid(view.topLeft);
  if (view.uid) {
    WriteUid(out_, ac_version::kViewUid, *view.uid);
  }
  // A colour as read keeps the flag of the default colour as read: an index of the system's colour
  // of text, which the view takes as the default, may have it clear.
  const auto& read = view.gridColorAsRead;
  const bool readWithDefault = view.flagsAsRead && kDefaultGridColor.In(*view.flagsAsRead);
  const bool defaultGridColor = read && read->color == view.gridColor
                                    ? readWithDefault
                                    : view.gridColor == SheetView::kAutomaticColor;
  out_.BeginRecord(BrtBeginWsView)
      .U16(KeepUnowned(view.flagsAsRead, kOwnedFlags,
                       EncodeFlags(view, kFlags) | kDefaultGridColor.If(defaultGridColor)))
      .U32(view.mode)
      .I32(topLeft.row)
      .I32(topLeft.column)
      .U32(kGridColorIndex.With(GridColorIndex(view, defaultGridColor == readWithDefault)) |
           kAfterGridColor.With(view.afterGridColorAsRead))
      .U16(ZoomOf(view.zooms, view.mode))
      .U16(zooms.normal)
      .U16(zooms.pageBreakPreview)
      .U16(zooms.pageLayout)
      .U32(view.windowAsRead.value_or(static_cast<u32>(window)))
      .EndRecord();
  WritePane(out_, view);
  WriteSelections(out_, view, PlaceWithActiveCellSelected(view.selection));
  if (window == 0) WritePivotSelections(view);
  out_.WriteEmptyRecord(BrtEndWsView);
}

void KSheetViewsWriter::WritePivotSelections(const SheetView& view) const {
  for (const auto pane : PanesOfPivotSelection(view)) {
    WritePivotSelection(target_, static_cast<u32>(pane));
  }
}

void KSheetViewsWriter::WriteCustomViews() const {
  const auto views = target_.sheet.Get<ICustomSheetViews>().All();
  if (views.empty()) return;
  out_.WriteEmptyRecord(BrtBeginUserShViews);
  for (const auto& custom : views) WriteCustomView(custom);
  out_.WriteEmptyRecord(BrtEndUserShViews);
}

void KSheetViewsWriter::WriteCustomView(const CustomSheetView& custom) const {
  target_.env.ThrowIfCancelled();
  WriteUserShView(custom);
  WritePane(out_, custom.view);
  WriteSelections(out_, custom.view, PlaceAsKept(custom.view.selection));
  if (custom.print) {
    WriteCustomViewPrintSettings(out_, *custom.print, target_.part, custom.absentPrintRecords);
  }
  if (custom.filter) {
    KAutoFilterWriter(target_.env, out_).Write(*custom.filter, FilterOwner::CustomView);
  }
  out_.WriteEmptyRecord(BrtEndUserShView);
}

void KSheetViewsWriter::WriteUserShView(const CustomSheetView& custom) const {
  const auto& view = custom.view;
  out_.BeginRecord(BrtBeginUserShView)
      .Guid(custom.guid)
      .U32(custom.sheetIdAsRead.value_or(target_.env.GetSheetId(target_.sheet.Index())))
      .U32(user_view::kZoom.With(ZoomOf(view.zooms, view.mode)) |
           user_view::kAfterZoom.With(custom.afterZoomAsRead))
      .U32(ws_view::kGridColorIndex.With(GridColorIndex(view)) |
           ws_view::kAfterGridColor.With(view.afterGridColorAsRead))
      .U32(UserViewFlags(custom))
      .Rfx(ShownCells(custom))
      .EndRecord();
}

}  // namespace xlsb
