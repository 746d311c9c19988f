/*
 * Decodes the custom views of the workbook, keeps them in file order with an index by GUID, and
 * later gives copies to the host. Views must be read before they are asked for, and handed over
 * when the sheets exist, because each names its active sheet by tab id.
 */
#include "filter/reader/user_book_views.h"

#include "filter/core/biff12/record_reader.h"
#include "filter/core/biff12/workbook_layout.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using namespace user_book_view;

void ApplyFlags(u32 flags, CustomBookView& view) {
  view.windowState = WindowStateIn(flags);
  view.showFormulaBar = kFormulaBar.In(flags);
  view.showStatusBar = kStatusBar.In(flags);
  view.showHorizontalScrollBar = kHorizontalScrollBar.In(flags);
  view.showVerticalScrollBar = kVerticalScrollBar.In(flags);
  view.showSheetTabs = kSheetTabs.In(flags);
  view.comments =
      kCommentDisplays.Forward(kComments.In(flags)).value_or(CommentDisplay::IndicatorOnly);
  view.objects = EnumeratorUpTo(ObjectDisplay::None, kObjects.In(flags));
  view.includesPrintSettings = kPrintSettings.In(flags);
  view.includesFilterSettings = kFilterSettings.In(flags);
  view.personal = kPersonal.In(flags);
  view.updateAutomatically = kUpdateAutomatically.In(flags);
  view.savedChangesWin = kSavedChangesWin.In(flags);
  view.onlyReceiveChanges = kOnlyReceiveChanges.In(flags);
  view.flagsAsRead = flags;
}

// Unsigned, so that no pair of edges can overflow.
i32 ReadExtentFrom(i32 nearEdge, FieldCursor& fields) {
  // From a left edge of -100 and a right edge of 500 comes a width of 600. The widest pair, from
  // the lowest to the highest i32, wraps to -1.
  return static_cast<i32>(fields.U32() - static_cast<u32>(nearEdge));
}

XlsbUserBookView DecodeView(FieldCursor fields) {
  XlsbUserBookView entry;
  auto& view = entry.view;
  // The record holds the near and then the far edge of each axis, so each extent needs the edge
  // read just before it.
  view.left = fields.I32();
  view.width = ReadExtentFrom(view.left, fields);
  view.top = fields.I32();
  view.height = ReadExtentFrom(view.top, fields);
  entry.activeTabId = fields.U32();
  view.tabRatio = fields.U32();
  view.guid = fields.Guid();
  view.minutesBetweenUpdates = fields.U16();
  ApplyFlags(fields.U32(), view);
  view.name = fields.ReadXLWideString();
  return entry;
}

}  // namespace

void KUserBookViews::ReadView(KXlsbRecordReader& records) {
  auto entry = DecodeView(records.Fields());
  const GUID guid = entry.view.guid;
  // The size before the push is the position that the view will have. A null GUID is turned away
  // before it can enter the index.
  if (guid != GUID{} && indexByGuid_.try_emplace(guid, views_.size()).second) {
    views_.push_back(std::move(entry));
    return;
  }
  // The index holds positions in the list, so the two are cleared together.
  views_.clear();
  indexByGuid_.clear();
  while (records.NextIf(BrtUserBookView)) continue;
}

bool KUserBookViews::UserViewIncludesPrintSettings(const GUID& guid) const {
  const auto* view = Find(guid);
  return view && view->includesPrintSettings;
}

bool KUserBookViews::UserViewIncludesFilterSettings(const GUID& guid) const {
  const auto* view = Find(guid);
  return view && view->includesFilterSettings;
}

void KUserBookViews::HandOver(IBook& book) const {
  // Each entry is copied, so the sheet found here does not change the stored view.
  for (auto [view, activeTabId] : views_) {
    if (const auto* sheet = book.FindSheetByTabId(activeTabId)) {
      view.activeSheet = sheet->Index();
    } else {
      // Keeps the id that no sheet has, so that it is not lost.
      view.missingSheetTabId = activeTabId;
    }
    book.Get<ICustomBookViews>().AddView(view);
  }
}

const CustomBookView* KUserBookViews::Find(const GUID& guid) const {
  const auto found = indexByGuid_.find(guid);
  return found == indexByGuid_.end() ? nullptr : &views_[found->second].view;
}

}  // namespace xlsb
