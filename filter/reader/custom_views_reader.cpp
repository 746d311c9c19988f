/*
 * Collects a sheet's custom views from a stream of records, with Offer telling the caller whether
 * the current record was taken. From the start of the block to its end open_ holds a view, either
 * a real one or one that merely absorbs stray records. HandOverView is the turning point: it adds
 * a real view to the sheet, then opens an absorbing one in its place. Selections and print
 * settings gather in open_ until then, because they are applied when the view is complete.
 */
#include "filter/reader/custom_views_reader.h"

#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/sheet_view_layout.h"
#include "filter/core/import_context.h"
#include "filter/reader/auto_filter_reader.h"
#include "filter/reader/sheet_views_reader.h"
#include "filter/reader/user_book_views.h"
#include "platform/mapping.h"

namespace xlsb {
namespace {

using Self = KCustomViewsReader;

CellAddress CutToGrid(CellAddress cell) {
  // An index outside the grid goes to the last one, not to the nearest: row -1 becomes kLastRow,
  // not 0.
  const auto cut = [](i32 index, i32 last) { return index >= 0 && index <= last ? index : last; };
  return {cut(cell.row, kLastRow), cut(cell.column, kLastColumn)};
}

ViewMode ViewModeOf(u32 flags) {
  // Page break preview wins when both flags are set.
  if (user_view::kPageBreakPreview.In(flags)) return ViewMode::PageBreakPreview;
  return user_view::kPageLayout.In(flags) ? ViewMode::PageLayout : ViewMode::Normal;
}

}  // namespace

bool KCustomViewsReader::Offer() {
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginUserShViews, &Self::OnBrtBeginUserShViews},
      {BrtBeginUserShView, &Self::OnBrtBeginUserShView},
      {BrtEndUserShView, &Self::OnBrtEndUserShView},
      {BrtEndUserShViews, &Self::OnBrtEndUserShViews},
      {BrtBeginUserCsViews, &Self::SkipChartSheetCustomViews},
  });
  // The block's own records are tried first. Pane, selection, filter and print records are taken
  // only while a view is open; otherwise they are left to the sheet's other readers.
  return kHandlers.Dispatch(*this, source_.records) || (open_ && OfferToView());
}

bool KCustomViewsReader::OfferToView() {
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtPane, &Self::OnBrtPane},
      {BrtSel, &Self::OnBrtSel},
      {BrtBeginAFilter, &Self::OnBrtBeginAFilter},
  });
  // A record that the print reader takes marks the view, which later keeps its settings from being
  // shared.
  if (!open_->print.Offer()) return kHandlers.Dispatch(*this, source_.records);
  open_->hasPrintRecords = true;
  return true;
}

// Nothing is open yet as a rule, so this just opens the absorbing view.
void KCustomViewsReader::OnBrtBeginUserShViews(FieldCursor) { HandOverView(); }

void KCustomViewsReader::OnBrtBeginUserShView(FieldCursor fields) {
  source_.context.ThrowIfCancelled();
  if (fields.Left() < user_view::kSize) return;
  const auto guid = fields.Guid();
  // A view that the workbook does not list is passed over with all its records, so they cannot
  // land in another view.
  if (!source_.context.UserBookViews().HasUserBookView(guid)) return SkipThrough(BrtEndUserShView);

  // Also delivers a previous view whose end record is missing.
  HandOverView();
  open_->taken = true;
  open_->custom.guid = guid;
  ReadViewSettings(fields);
}

void KCustomViewsReader::ReadViewSettings(FieldCursor fields) {
  using namespace user_view;
  const auto sheetId = fields.U32();
  const auto zoomWord = fields.U32();
  const auto zoom = kZoom.In<u16>(zoomWord);
  const auto colorWord = fields.U32();
  const auto icv = ws_view::kGridColorIndex.In<u8>(colorWord);
  const auto flags = fields.U32();

  auto& custom = open_->custom;
  DecodeFlags(flags, kFlags, custom);
  custom.flagsAsRead = flags;
  custom.sheetIdAsRead = sheetId;
  custom.afterZoomAsRead = kAfterZoom.In<u16>(zoomWord);
  custom.visibility = EnumeratorUpTo(SheetVisibility::VeryHidden, kVisibility.In(flags));

  auto& view = custom.view;
  DecodeFlags(flags, kDisplayFlags, view);
  view.mode = ViewModeOf(flags);
  // The record has one zoom, which belongs to the view's mode, so the mode must be set first.
  ZoomOf(view.zooms, view.mode) = zoom;
  view.gridColor = DecodeGridColor(icv);
  view.gridColorAsRead = {icv, view.gridColor};
  view.afterGridColorAsRead = ws_view::kAfterGridColor.In(colorWord);
  const auto shown = fields.Rfx();
  view.topLeft = CutToGrid(shown.TopLeft());
  // The range is kept only if cutting left its corner alone. With a first row of -1 the corner
  // moves to kLastRow, and the range is dropped.
  if (shown.IsValid() && shown.TopLeft() == view.topLeft) custom.shownCells = shown;
  view.selection.ranges.clear();

  // The lookup needs custom.guid, which is set before this method is called.
  if (source_.context.UserBookViews().UserViewIncludesPrintSettings(custom.guid)) {
    auto& print = open_->print.Settings();
    DecodeFlags(flags, kPrintFlags, print.options);
    print.fitToPages = kFitToPages.In(flags);
    open_->includesPrintSettings = true;
  }
}

void KCustomViewsReader::OnBrtPane(FieldCursor fields) {
  auto split = DecodePane(fields);
  if (!split) return;
  split->topLeft = CutToGrid(split->topLeft);
  open_->custom.view.split = split;
}

void KCustomViewsReader::OnBrtSel(FieldCursor fields) {
  if (auto selection = DecodeSelection(fields)) open_->selections.push_back(std::move(*selection));
}

void KCustomViewsReader::OnBrtBeginAFilter(FieldCursor) {
  // The filter is read even if the view does not include it, since its records have to be
  // consumed.
  auto filter = KXlsbAutoFilterReader(source_.records, source_.context.Styles()).Read();
  if (filter) filter->uid = std::exchange(filterUid_, std::nullopt);
  if (source_.context.UserBookViews().UserViewIncludesFilterSettings(open_->custom.guid)) {
    open_->custom.filter = std::move(filter);
  }
}

void KCustomViewsReader::OnBrtEndUserShView(FieldCursor) {
  // HandOverView always opens a view, so a stray end record outside the block must not reach it.
  if (open_) HandOverView();
}

void KCustomViewsReader::OnBrtEndUserShViews(FieldCursor) {
  HandOverView();
  // The call above has just opened another absorbing view; without the reset, the sheet's own
  // panes and filters would be swallowed after the block.
  open_.reset();
}

void KCustomViewsReader::HandOverView() {
  if (open_ && open_->taken) {
    if (open_->includesPrintSettings || open_->hasPrintRecords) {
      // Must come before TakePrintSettings, which may move the settings out of the reader.
      open_->custom.absentPrintRecords = open_->print.Absent();
      open_->custom.print = TakePrintSettings();
    }
    ApplyKeptSelections(open_->custom.view, std::move(open_->selections));
    source_.sheet.Get<ICustomSheetViews>().Add(std::move(open_->custom));
  }
  open_.emplace(source_.records);
}

std::shared_ptr<const PrintSettings> KCustomViewsReader::TakePrintSettings() {
  auto& print = open_->print;
  if (open_->hasPrintRecords) {
    print.ReadPrinterSettings(source_.part);
    return std::make_shared<const PrintSettings>(std::move(print.Settings()));
  }
  using namespace user_view;
  // Only the bits that shape the settings form the key, so two views that differ in, say,
  // visibility alone share one object. The first view with a given key supplies it.
  const auto flags =
      open_->custom.flagsAsRead.value_or(0) & (MaskOf(kPrintFlags) | kFitToPages.Mask());
  auto& shared = printOfFlags_[flags];
  if (!shared) shared = std::make_shared<const PrintSettings>(std::move(print.Settings()));
  return shared;
}

void KCustomViewsReader::SkipChartSheetCustomViews(FieldCursor) { SkipThrough(BrtEndUserCsViews); }

/// Leaves the end of the sheet to its own handler when `end` is missing.
void KCustomViewsReader::SkipThrough(RecordType end) const {
  auto& records = source_.records;
  // Peeking stops the loop one record short of BrtEndSheet, or at the end of the stream, which
  // counts as the same.
  while (records.Type() != end && records.PeekType().value_or(BrtEndSheet) != BrtEndSheet) {
    records.Next();
  }
}

}  // namespace xlsb
