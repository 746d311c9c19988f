/*
 * Reads the supporting links of the workbook part in file order and registers each with the
 * context's references. A link to another book is read from its own part at once, and the book's
 * link to itself is added directly. Same-book and add-in links stay open in openLink_ while their
 * names gather in placeholderNames_, and CloseLink registers them when the next link or Finish
 * comes. Finish is therefore needed even if no record follows.
 */
#include "filter/reader/externals_reader.h"

#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/formula/name_rules.h"
#include "filter/formula/reference_resolver.h"
#include "filter/reader/external_link_reader.h"
#include "sdk/external_books.h"
#include "sdk/package_parts.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

ExternalBook AddInBookOf(std::vector<WStr> functionNames) {
  ExternalBook book{.kind = ExternalBookKind::AddIn, .path = WStr(kAddInBookPath)};
  for (auto& text : functionNames) book.names.push_back({std::move(text)});
  return book;
}

}  // namespace

bool KExternalsReader::Offer(const KXlsbRecordReader& records) {
  static constexpr auto kHandlers = MakeHandlerMap<KExternalsReader>({
      {BrtSupBookSrc, &KExternalsReader::OnBrtSupBookSrc},
      {BrtSupSelf, &KExternalsReader::OnBrtSupSelf},
      {BrtSupSame, &KExternalsReader::OnBrtSupSame},
      {BrtSupAddin, &KExternalsReader::OnBrtSupAddin},
      {BrtPlaceholderName, &KExternalsReader::OnBrtPlaceholderName},
      {BrtExternSheet, &KExternalsReader::OnBrtExternSheet},
  });
  return kHandlers.Dispatch(*this, records);
}

void KExternalsReader::Start() {
  // Marks the own link as read from a file, with no position until its record is met.
  context_.Book().Get<IExternalBooks>().SetOwnLink({.booksBefore = std::nullopt, .asRead = true});
}

void KExternalsReader::Finish() {
  CloseLink();
  // Comes after CloseLink, so that the numbers include a link that was still open.
  context_.Book().Get<IFormulas>().SetBookNumbers(context_.References().LinkNumbers());
}

void KExternalsReader::OnBrtSupBookSrc(FieldCursor fields) {
  CloseLink();
  auto* link = part_.GetExternalLinkPart(fields.ReadXLWideString());
  // AddLink is called even when there is no part or no usable book, so that the link keeps its
  // place among the others.
  context_.References().AddLink(link ? KExternalLinkPartHandler(context_, *link).Read()
                                     : std::nullopt);
}

void KExternalsReader::OnBrtSupSelf(FieldCursor) {
  CloseLink();
  auto& books = context_.Book().Get<IExternalBooks>();
  auto own = books.OwnLink();
  // Counts the books added so far: after two of them this is 2. CloseLink has to come first, or an
  // open add-in book would be left out.
  own.booksBefore = books.Count();
  books.SetOwnLink(own);
  context_.References().AddLink(kThisBook);
}

void KExternalsReader::OnBrtSupSame(FieldCursor) {
  CloseLink();
  auto& books = context_.Book().Get<IExternalBooks>();
  // Only the first such link sets the position; later ones leave it alone. It counts as first if
  // the link to the own book has not been met yet.
  if (auto own = books.OwnLink(); !own.sameBookBefore) {
    own.sameBookBefore = books.Count();
    own.sameBookFirst = !own.booksBefore;
    books.SetOwnLink(own);
  }
  openLink_ = OpenLink::SameBook;
}

void KExternalsReader::OnBrtSupAddin(FieldCursor) {
  CloseLink();
  openLink_ = OpenLink::AddIn;
}

void KExternalsReader::OnBrtPlaceholderName(FieldCursor fields) {
  if (openLink_ != OpenLink::None) placeholderNames_.push_back(fields.ReadXLWideString());
}

void KExternalsReader::OnBrtExternSheet(FieldCursor fields) {
  auto& references = context_.References();
  for (auto count = fields.Count(kXtiSize); count > 0; --count) {
    // The braces guarantee that the three reads happen from left to right, as the fields are
    // stored.
    references.AddXti({fields.U32(), {fields.I32(), fields.I32()}});
  }
  context_.Book().Get<IExternalBooks>().SetReferenceOrder(references.ReferenceOrder());
}

void KExternalsReader::CloseLink() {
  // Both exchanges reset the state, so a second call with no new link does nothing.
  auto names = std::exchange(placeholderNames_, {});
  auto& references = context_.References();
  switch (std::exchange(openLink_, OpenLink::None)) {
    case OpenLink::None: break;
    case OpenLink::SameBook: references.AddSameBookLink(std::move(names)); break;
    case OpenLink::AddIn:
      references.AddLink(context_.Book().Get<IExternalBooks>().Add(AddInBookOf(std::move(names))));
      break;
  }
}

}  // namespace xlsb
