/*
 * Turns the book, sheet and name texts of a formula into the numbers that tokens hold. Binding a
 * reference or a name relies on two lookups: sheets of this book are found by their present or
 * former name, and other books get an entry for each combination of path and end sheets. Former
 * names come from NoteRename, which has to run before a reference that uses the old name is bound.
 */
#include "host/revision/reference_binder.h"

#include "platform/text.h"
#include "sdk/names.h"
#include "sdk/workbook.h"

namespace host {

WStr ReferenceBinder::SheetNameOf(u16 tabId) const {
  const auto* sheet = book_.FindSheetByTabId(tabId);
  return sheet ? sheet->Name() : WStr();
}

void ReferenceBinder::BindReference(RefToken& ref, const ReferenceNames& place) {
  if (!place.book.empty()) {
    ref.book = ExternalBookOf(place);
    // The entry lists just the end sheets, so Jan to Mar gives {0, 1} whatever lies between them,
    // and a single sheet gives {0, 0}.
    ref.sheets = {0, place.lastSheet == place.firstSheet ? 0 : 1};
    return;
  }
  const auto* first = FindSheet(place.firstSheet);
  const auto* last = FindSheet(place.lastSheet);
  ref.sheets = first && last ? SheetSpan{first->Index(), last->Index()} : SheetSpan();
}

NameToken ReferenceBinder::BindName(const ReferenceNames& scope, WStrView text) {
  if (!scope.book.empty()) {
    const auto book = ExternalBookOf(scope);
    const auto sheet = scope.firstSheet.empty() ? kBookScope : 0;
    return {book_.Get<IExternalBooks>().FindOrAddName(book, sheet, text), book};
  }
  auto& names = book_.Get<INames>();
  const auto* sheet = FindSheet(scope.firstSheet);
  const auto nameScope = sheet ? sheet->Index() : kBookScope;
  const auto defined = names.Find(nameScope, text);
  return {defined ? *defined : names.FindOrAdd(NameRole::Placeholder, nameScope, text)};
}

void ReferenceBinder::NoteRename(u16 tabId, WStrView oldName) {
  formerNames_.insert_or_assign(ToUpper(oldName), tabId);
}

ISheet* ReferenceBinder::FindSheet(WStrView name) const {
  // A present name wins, so a sheet that has taken over another's old name is the one found.
  if (auto* sheet = book_.FindSheet(name)) return sheet;
  const auto former = formerNames_.find(ToUpper(name));
  return former == formerNames_.end() ? nullptr : book_.FindSheetByTabId(former->second);
}

i32 ReferenceBinder::ExternalBookOf(const ReferenceNames& place) {
  auto& number = externalBooks_[{place.book, place.firstSheet, place.lastSheet}];
  // A new map entry starts at 0, which has to equal kThisBook for the book to be added below.
  if (number != kThisBook) return number;
  ExternalBook book{.kind = place.kind, .path = place.book, .onlyInHistory = true};
  if (!place.firstSheet.empty()) book.sheets.push_back({place.firstSheet});
  if (place.lastSheet != place.firstSheet) book.sheets.push_back({place.lastSheet});
  return number = book_.Get<IExternalBooks>().Add(std::move(book));
}

}  // namespace host
