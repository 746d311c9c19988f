/*
 * Builds a SheetView from the records between the begin and end record of a view, and adds it to
 * the sheet's ISheetViews at the end record. The pane and the selections come as records of their
 * own in between. Selections are only collected at first, because which of them is the view's own
 * depends on the active pane, which is settled once all records of the view are read. The decoding
 * of panes, selections and grid colours is kept in free functions that need no reader.
 */
#include "filter/reader/sheet_views_reader.h"

#include <limits>

#include "filter/core/biff12/ranges.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/sheet_view_layout.h"
#include "platform/mapping.h"

namespace xlsb {
namespace {

constexpr size_t kCsViewSize = 10;
// Four fields of 4 bytes stand before the ranges: the pane, the two coordinates of the active cell
// and the active range.
constexpr size_t kSelMinSize = 16;

std::optional<Pane> PaneOf(u32 pnn) {
  // The check relies on TopLeft being the highest enumerator; a greater number names no pane.
  if (pnn > static_cast<u32>(Pane::TopLeft)) return std::nullopt;
  return static_cast<Pane>(pnn);
}

u16 FullSizeIfUnset(u16 zoom) {
  return zoom == ws_view::kDefaultZoom ? ViewZooms::kFullSize : zoom;
}

u16 ReadZoom(FieldCursor& fields) { return FullSizeIfUnset(fields.U16()); }

double ReadPaneSize(FieldCursor& fields) {
  const auto size = fields.F64();
  // The comparison is false for NaN as well as for negative sizes, so both give 0. Larger sizes
  // are capped at 2147483647.
  return size > 0 ? std::min<double>(size, std::numeric_limits<i32>::max()) : 0;
}

}  // namespace

u8 DecodeGridColor(u8 icv) {
  // The system's colours follow the palette: for windows, for controls and for charts.
  constexpr u8 kSystemColorsEnd = 80;
  constexpr auto kSystemColors = MakeMapping<u8, u8>({
      {kSystemForeground, SheetView::kAutomaticColor},
      {kSystemBackground, SheetView::kBackgroundColor},
      {kDialogForeground, SheetView::kAutomaticColor},
      {kDialogBackground, SheetView::kBackgroundColor},
      {kChartForeground, SheetView::kAutomaticColor},
      {kChartBackground, SheetView::kBackgroundColor},
  });
  // From 80 on every index is automatic, without a look at the map. Below that, an index that the
  // map lacks is returned as it is.
  if (icv >= kSystemColorsEnd) return SheetView::kAutomaticColor;
  return kSystemColors.Forward(icv).value_or(icv);
}

std::optional<PaneSplit> DecodePane(FieldCursor fields) {
  if (fields.Left() < pane::kSize) return std::nullopt;
  PaneSplit split;
  split.width = ReadPaneSize(fields);
  split.height = ReadPaneSize(fields);
  // Braces fix the order of the two reads from left to right, which the arguments of a plain call
  // would not.
  split.topLeft = {fields.I32(), fields.I32()};
  const auto active = PaneOf(fields.U32());
  const auto flags = fields.U8();

  // An unknown pane number falls back to the top left pane, and the split then does not count as
  // frozen.
  split.active = active.value_or(Pane::TopLeft);
  split.frozen = active && pane::kFrozen.In(flags);
  split.frozenWithoutSplit = pane::kFrozenWithoutSplit.In(flags);
  split.flagsAsRead = flags;
  // With the top right pane active there is only a split between columns, so a width of 2 and a
  // height of 5 become 2 and 0. The bottom left pane is the reverse case.
  if (split.frozenWithoutSplit && active == Pane::TopRight) split.height = 0;
  if (split.frozenWithoutSplit && active == Pane::BottomLeft) split.width = 0;
  return split;
}

std::optional<KeptSelection> DecodeSelection(FieldCursor fields) {
  if (fields.Left() < kSelMinSize) return std::nullopt;
  // An unknown pane is kept as none: such a selection can still serve a view whose split has no
  // size, and is otherwise dropped in ApplyKeptSelections.
  const auto pane = PaneOf(fields.U32());
  const CellAddress activeCell{fields.I32(), fields.I32()};
  const auto activeRange = fields.U32();
  auto ranges = ReadHostRanges(fields);
  // A view without a selection selects its first cell, so one of no cells is none.
  if (!ranges || ranges->empty()) return std::nullopt;
  return KeptSelection{pane, {std::move(*ranges), activeCell, activeRange}};
}

// The view's split must be set before this, since it names the active pane. If no selection fits,
// the view keeps the one it has.
void ApplyKeptSelections(SheetView& view, std::vector<KeptSelection> selections) {
  const auto active = view.split ? view.split->active : Pane::TopLeft;
  // A split of no size leaves one pane, whatever the file calls it.
  const bool anyPane = view.split && view.split->width == 0 && view.split->height == 0;
  const auto found = std::ranges::find_if(
      selections, [&](const KeptSelection& kept) { return anyPane || kept.pane == active; });
  if (found != selections.end()) view.selection = std::move(found->selection);
  for (auto kept = selections.begin(); kept != selections.end(); ++kept) {
    // The place counts the other selections kept before the active one: for top right, top left
    // and bottom left with top left active, it is 1.
    if (kept == found) view.activeSelectionPlace = view.otherSelections.size();
    if (kept != found && kept->pane) {
      view.otherSelections.push_back({*kept->pane, std::move(kept->selection)});
    }
  }
}

bool KSheetViewsReader::Offer() {
  using Self = KSheetViewsReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginWsView, &Self::OnBrtBeginWsView},
      {BrtEndWsView, &Self::OnBrtEndWsView},
      {BrtBeginCsView, &Self::OnBrtBeginCsView},
      {BrtEndCsView, &Self::OnBrtEndWsView},
      {BrtPane, &Self::OnBrtPane},
      {BrtSel, &Self::OnBrtSel},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

void KSheetViewsReader::OnBrtBeginWsView(FieldCursor fields) {
  using namespace ws_view;
  // A record cut short opens no view, so the pane that follows is ignored, and the end record adds
  // nothing and drops the selections.
  if (fields.Left() < kSize) return;
  auto& view = view_.emplace();
  // Taken out of the member, so that a later view does not get the same uid.
  view.uid = std::exchange(uid_, std::nullopt);
  const auto flags = fields.U16();
  DecodeFlags(flags, kFlags, view);
  view.flagsAsRead = flags;
  view.mode = EnumeratorUpTo(ViewMode::PageLayout, fields.U32());
  view.topLeft = {fields.I32(), fields.I32()};
  const auto colorWord = fields.U32();
  const auto icv = kGridColorIndex.In<u8>(colorWord);
  view.afterGridColorAsRead = kAfterGridColor.In(colorWord);
  if (!kDefaultGridColor.In(flags)) view.gridColor = DecodeGridColor(icv);
  // Set after the decoding, so that the pair holds the index as read beside the colour that the
  // view ended up with.
  view.gridColorAsRead = {icv, view.gridColor};

  const auto currentZoom = ReadZoom(fields);
  const ViewZooms remembered{fields.U16(), fields.U16(), fields.U16()};
  view.zooms = {FullSizeIfUnset(remembered.normal), FullSizeIfUnset(remembered.pageBreakPreview),
                FullSizeIfUnset(remembered.pageLayout)};
  // The current zoom wins over the remembered one of the active mode: in normal mode, 120 beside a
  // remembered 100 gives 120. The remembered values are also kept unchanged.
  ZoomOf(view.zooms, view.mode) = currentZoom;
  view.rememberedZooms = remembered;
  view.windowAsRead = fields.U32();
}

void KSheetViewsReader::OnBrtBeginCsView(FieldCursor fields) {
  constexpr Flag kSelected{0};
  if (fields.Left() < kCsViewSize) return;
  auto& view = view_.emplace();
  view.tabSelected = kSelected.In(fields.U16());
  // No mode is read for a chart sheet, so its only zoom goes to the normal one.
  view.zooms.normal = ReadZoom(fields);
  view.showGridlines = false;
  view.showHeadings = false;
}

void KSheetViewsReader::OnBrtPane(FieldCursor fields) {
  auto split = DecodePane(fields);
  if (!split || !view_) return;
  view_->split = split;
}

void KSheetViewsReader::OnBrtSel(FieldCursor fields) {
  if (auto selection = DecodeSelection(fields)) selections_.push_back(std::move(*selection));
}

void KSheetViewsReader::OnBrtEndWsView(FieldCursor) {
  if (view_) {
    ApplyKeptSelections(*view_, std::exchange(selections_, {}));
    source_.sheet.Get<ISheetViews>().Add(std::move(*view_));
  }
  view_.reset();
  // Needed when no view was open, so that its selections do not pass to the next one.
  selections_.clear();
}

// Belongs after the views of the sheet are read, because a default view is added only where there
// is none yet.
void EnsureSheetDefaultObject(ISheet& sheet) {
  auto& views = sheet.Get<ISheetViews>();
  if (views.All().empty()) views.Add({});
}

}  // namespace xlsb
