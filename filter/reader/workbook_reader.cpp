/*
 * Walks the workbook part's records until sawEndOfBook_ is set or the records run out, offering
 * each to the handler's own map first and then to the readers of the record families. Sheet
 * records are only collected while their list lasts; the list's end record puts them into the book
 * in one batch, in the order read.
 */
#include "filter/reader/workbook_reader.h"

#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/workbook_layout.h"
#include "filter/core/import_context.h"
#include "filter/reader/user_book_views.h"
#include "sdk/book_status.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"
#include "sdk/sheet_names.h"

namespace xlsb {
namespace {

// Other records hold a sheet's tab id in 16 bits.
constexpr size_t kMaxSheets = UINT16_MAX;

}  // namespace

KWorkbookPartHandler::KWorkbookPartHandler(KXlsbImportContext& context, WorkbookPart& part)
    : context_(context),
      part_(part),
      records_(context.GetProgressCallback()),
      settings_(context.Book()) {}

void KWorkbookPartHandler::Read() {
  records_.Attach(*part_.GetStream());
  externals_.Start();
  while (!sawEndOfBook_ && records_.Next()) HandleRecord();
}

bool KWorkbookPartHandler::HandleRecord() {
  static constexpr auto kHandlers = MakeHandlerMap<KWorkbookPartHandler>({
      {BrtBundleSh, &KWorkbookPartHandler::OnBrtBundleSh},
      {BrtEndBundleShs, &KWorkbookPartHandler::OnBrtEndBundleShs},
      {BrtUserBookView, &KWorkbookPartHandler::OnBrtUserBookView},
      {BrtEndBook, &KWorkbookPartHandler::OnBrtEndBook},
  });
  // The chain stops at the first taker, so a reader sees only the records that those before it
  // declined.
  const bool handled = kHandlers.Dispatch(*this, records_) || settings_.Offer(records_) ||
                       caches_.Offer(records_) || protection_.Offer(records_) ||
                       externals_.Offer(records_) || names_.Offer(records_);
  // Called for every record, taken or not, after the chain has settled which it was.
  settings_.Follow(records_, handled);
  return handled;
}

void KWorkbookPartHandler::OnBrtBundleSh(FieldCursor fields) {
  // Checked before adding and counted over all lists: 65535 sheets fit, and the next one throws.
  if (sheets_.size() == kMaxSheets) Throw(kLimitExceeded);
  const auto state = fields.U32();
  const auto tabId = fields.U32();
  auto relationshipId = fields.ReadXLWideString();
  auto name = fields.ReadXLWideString();
  sheets_.push_back({.visibility = EnumeratorUpTo(SheetVisibility::VeryHidden, state),
                     .state = state,
                     .tabId = tabId,
                     .relationshipId = std::move(relationshipId)});
  namesToAdd_.push_back(std::move(name));
}

void KWorkbookPartHandler::OnBrtEndBundleShs(FieldCursor) { AddSheetsToBook(); }

void KWorkbookPartHandler::OnBrtUserBookView(FieldCursor) {
  context_.ThrowIfCancelled();
  context_.UserBookViews().ReadView(records_);
}

void KWorkbookPartHandler::AddSheetsToBook() {
  auto& book = context_.Book();
  // sheetsInBook_ stays fixed during the loop, so a later list continues where the last one ended:
  // with 3 sheets in the book and 5 read, indexes 3 and 4 take names 0 and 1.
  for (size_t index = sheetsInBook_; index < sheets_.size(); ++index) {
    auto& entry = sheets_[index];
    // Each as it is added, since the book now holds it.
    const auto asRead = std::move(namesToAdd_[index - sheetsInBook_]);
    const auto name = context_.ValidateSheetName(asRead.substr(0, kLongestSheetName));
    entry.sheet = &book.AddSheet(name, entry.tabId);
    entry.sheet->SetVisibility(entry.visibility);
    entry.sheet->SetStateAsRead(entry.state);
    // Compared with the uncut name, so shortening raises the flag just as a changed character
    // does.
    if (entry.sheet->Name() != asRead) {
      book.Get<IBookStatus>().Raise(BookFlag::SheetNamesRepaired);
    }
  }
  sheetsInBook_ = sheets_.size();
  // Assigning a fresh vector gives the memory back, which clear() would not.
  namesToAdd_ = std::vector<WStr>();
}

}  // namespace xlsb
