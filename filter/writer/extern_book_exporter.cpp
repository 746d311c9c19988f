/*
 * Collects the supporting links of a save, the names under them and the XTI table through which
 * formulas refer to them. The constructor and Prepare lay down what the opened book already has,
 * in its old order; after that, formula encoding asks for entries, and missing ones are appended.
 * A formula stores positions in these lists, so entries are added at the end and are not moved or
 * removed. Once the formulas are done, WriteExternalLinkParts writes the separate parts and stores
 * their relationship ids, which WriteExternals then puts into the workbook's block.
 */
#include "filter/writer/extern_book_exporter.h"

#include "filter/core/biff12/object_layout.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/formula/encoder.h"
#include "filter/formula/name_rules.h"
#include "filter/writer/external_link_writer.h"
#include "filter/writer/writer_env.h"
#include "platform/mapping.h"
#include "platform/text.h"
#include "sdk/external_books.h"
#include "sdk/formulas.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using Kind = KSupBook::Kind;

// Self and SameBook have no counterpart among the host's kinds; SelfSupBook and FindOrAddSupBook
// make those links.
constexpr auto kKinds = MakeMapping<ExternalBookKind, Kind>({
    {ExternalBookKind::Workbook, Kind::Workbook},
    {ExternalBookKind::AddIn, Kind::AddIn},
    {ExternalBookKind::OleLink, Kind::OleLink},
    {ExternalBookKind::DdeLink, Kind::DdeLink},
});

using ole_object::kWholeSource;

// Puts the item mark before a plain item name. Applying it to its own result changes nothing, so a
// name from the host and the same name from a formula end up with one text.
WStr StoredOleItemName(WStrView text) {
  if (text.empty() || text == kWholeSource || text.starts_with(ole_object::kItemMark)) {
    return WStr(text);
  }
  return ole_object::kItemMark + WStr(text);
}

void WritePlaceholderNames(KXlsbRecordWriter& out, RecordType linkRecord, const KSupBook& link) {
  out.WriteEmptyRecord(linkRecord);
  // A formula refers to a name by its position, counted from 1, so the records must keep the order
  // of the list.
  for (const auto& name : link.names) {
    out.BeginRecord(BrtPlaceholderName).WriteXLWideString(name.text).EndRecord();
  }
}

void WriteSupportingLink(KXlsbRecordWriter& out, const KSupBook& link) {
  switch (link.kind) {
    case Kind::Self: return out.WriteEmptyRecord(BrtSupSelf);
    case Kind::SameBook: return WritePlaceholderNames(out, BrtSupSame, link);
    case Kind::AddIn: return WritePlaceholderNames(out, BrtSupAddin, link);
    case Kind::Workbook:
    case Kind::DdeLink:
    case Kind::OleLink:
      // The id is empty until WriteExternalLinkParts has run, so that call has to come first.
      return out.BeginRecord(BrtSupBookSrc).WriteXLWideString(link.relationshipId).EndRecord();
  }
}

}  // namespace

KExternBookExporter::KExternBookExporter(KXlsbWriterEnv& env)
    : env_(env),
      externalBooks_(env.Book().Get<IExternalBooks>()),
      ownLink_(externalBooks_.OwnLink()) {
  // Places the links that the opened file listed ahead of its first external book, before anything
  // else can take their index.
  PlaceOwnLinks(0);
}

void KExternBookExporter::Prepare() {
  BookNumbers numbers;
  for (i32 book = 1; book <= externalBooks_.Count(); ++book) {
    // The number in a formula text is the link's position counted from 1. If the own link came
    // after one book, book 1 is at index 0, the own link at 1 and book 2 at 2, so the texts use
    // [1] and [3]. A book that is only in the history gets no link here.
    if (!externalBooks_.At(book).onlyInHistory) numbers.emplace(MapHostSupBook(book) + 1, book);
    PlaceOwnLinks(book);
  }
  // The recorded place can lie beyond the number of books that the host has now, in which case the
  // loop did not reach it. For a link that is already placed, these calls change nothing.
  if (ownLink_.booksBefore) SelfSupBook();
  if (ownLink_.sameBookBefore) FindOrAddSupBook(Kind::SameBook);
  env_.Book().Get<IFormulas>().SetBookNumbers(std::move(numbers));

  // The formulas of a book from a file keep the indexes of their references, and an entry that the
  // file lists twice stays, so that those after it keep theirs.
  for (const auto& [book, sheets] : externalBooks_.ReferenceOrder()) {
    if (sheets.first == kCallingSheet) {
      AddXti(FindOrAddSupBook(Kind::SameBook), kWholeBook);
    } else if (book == kThisBook || !externalBooks_.At(book).onlyInHistory) {
      AddXti(MapHostSupBook(book), sheets);
    }
  }
}

void KExternBookExporter::PlaceOwnLinks(i32 booksBefore) {
  // The link for the calling sheet's names may share its place with the book's own link, and
  // sameBookFirst decides which goes first. The second call below finds the link if the first one
  // made it.
  const bool sameBook = ownLink_.sameBookBefore == booksBefore;
  if (sameBook && ownLink_.sameBookFirst) FindOrAddSupBook(Kind::SameBook);
  if (ownLink_.booksBefore == booksBefore) SelfSupBook();
  if (sameBook) FindOrAddSupBook(Kind::SameBook);
}

u32 KExternBookExporter::SelfSupBook() {
  if (!selfSupBook_) {
    // The index is remembered here and not in supBooksByKey_, so FindOrAddSupBook does not find
    // this link.
    selfSupBook_ = static_cast<u32>(supBooks_.size());
    supBooks_.push_back({Kind::Self, kThisBook});
  }
  return *selfSupBook_;
}

u32 KExternBookExporter::MapHostSupBook(i32 book) {
  if (book == kThisBook) return SelfSupBook();
  const auto found = supBooksOfHostBooks_.find(book);
  return found != supBooksOfHostBooks_.end() ? found->second : AddSupBook(book);
}

u32 KExternBookExporter::AddSupBook(i32 book) {
  const auto& source = externalBooks_.At(book);
  const auto kind = kKinds.Forward(source.kind).value();
  const auto index = static_cast<u32>(supBooks_.size());
  // The list is a deque, so this reference and the one in CollectExternNames stay valid if links
  // are appended while the names are being made.
  auto& link = supBooks_.emplace_back(KSupBook{kind, book, source.path, source.className});
  // Registered before the names are collected, so that a request for this book in the meantime
  // finds the link and does not add a second one.
  supBooksOfHostBooks_.emplace(book, index);
  // An existing key is left alone. Two host books with the same kind and path keep separate links,
  // and a lookup by key finds the first.
  supBooksByKey_.emplace(std::pair(kind, link.key), index);
  CollectExternNames(source.names, index);
  return index;
}

void KExternBookExporter::CollectExternNames(std::span<const ExternalName> names, u32 supBook) {
  auto& link = supBooks_[supBook];
  for (const auto& name : names) {
    link.names.push_back(MakeExternName(name, link.kind));
    // The size after the append is the name's index counted from 1. Names that differ only in case
    // all stay in the list, and a lookup by text gives the first.
    nameIndexes_.emplace(std::pair(supBook, ToUpper(link.names.back().text)), link.names.size());
  }
}

KExternName KExternBookExporter::MakeExternName(const ExternalName& name, Kind kind) {
  // Items of OLE and DDE links have no formula, sheet number or built-in flag, so those keep their
  // defaults.
  if (kind == Kind::OleLink || kind == Kind::DdeLink) {
    return {.text = kind == Kind::OleLink ? StoredOleItemName(name.text) : name.text,
            .advise = name.advise,
            .picture = name.picture,
            .fromHost = kind == Kind::OleLink,
            .flagsAsRead = name.flagsAsRead,
            .lastByte = name.lastByteAsRead};
  }
  KExternName saved{.text = name.text,
                    .sheetNumber = name.scope < 0 ? 0 : static_cast<u32>(name.scope) + 1,
                    .builtin = FindBuiltinName(name.text).has_value(),
                    // A name of a book says nothing of updates or pictures unless its file did.
                    .advise = name.flagsAsRead && name.advise,
                    .picture = name.flagsAsRead && name.picture,
                    .flagsAsRead = name.flagsAsRead,
                    .lastByte = name.lastByteAsRead};
  if (kind == Kind::Workbook && name.value) {
    // #REF! is the only error that the record allows.
    const bool isError = std::holds_alternative<ErrorToken>(*name.value);
    // The save's own encoder may be in the middle of the formula that needs this link.
    saved.formula = KXlsbFormulaEncoder(env_).EncodeExternNameFormula(
        isError ? ErrorToken{ErrorCode::Ref} : *name.value);
  }
  return saved;
}

// A span for the calling sheet leads to the SameBook link whatever the book is.
u16 KExternBookExporter::GetXti(i32 book, SheetSpan sheets) {
  if (sheets.first == kCallingSheet) {
    return FindOrAddXti(FindOrAddSupBook(Kind::SameBook), kWholeBook);
  }
  // In a book without a file, the book's own entry precedes every external one.
  if (book != kThisBook && !ownLink_.asRead) FindOrAddXti(SelfSupBook(), kWholeBook);
  return FindOrAddXti(MapHostSupBook(book), sheets);
}

ExternNameRef KExternBookExporter::GetExternName(i32 book, i32 index) {
  if (index < 0 || index >= std::ssize(supBooks_[MapHostSupBook(book)].names))
    Throw(kFormulaNotSaved);
  // CollectExternNames keeps one entry for each host name in the host's order, so host index 0 is
  // name 1. Names added later come after these and do not shift them.
  return {GetXti(book, kWholeBook), static_cast<u32>(index) + 1};
}

ExternNameRef KExternBookExporter::AddSameBookName(WStrView text) {
  return FindOrAddName(FindOrAddSupBook(Kind::SameBook), {WStr(text)});
}

ExternNameRef KExternBookExporter::AddAddInBookName(WStrView text) {
  // If the host already has an add-in book with this path, its link is found by key and used.
  return FindOrAddName(FindOrAddSupBook(Kind::AddIn, kAddInBookPath), {WStr(text)});
}

ExternNameRef KExternBookExporter::AddOleLinkItem(WStrView className, WStrView source,
                                                  WStrView item, bool advise) {
  // An item that the link already has keeps its own advise flag; the argument counts for a new
  // item. The class name likewise counts only when the link is new.
  return FindOrAddName(
      FindOrAddSupBook(Kind::OleLink, source, className),
      {.text = StoredOleItemName(item.empty() ? kWholeSource : item), .advise = advise});
}

u32 KExternBookExporter::FindOrAddSupBook(Kind kind, WStrView key, WStrView className) {
  // The size is read before the link is appended, so it is the new link's index. If the key
  // exists, nothing is inserted and the old index comes back.
  const auto [entry, added] = supBooksByKey_.emplace(std::pair(kind, WStr(key)), supBooks_.size());
  if (added) supBooks_.push_back({.kind = kind, .key = WStr(key), .className = WStr(className)});
  return entry->second;
}

ExternNameRef KExternBookExporter::FindOrAddName(u32 supBook, KExternName name) {
  auto& names = supBooks_[supBook].names;
  // The key is in capitals, so Total and TOTAL share one entry with the spelling that came first.
  // The key is made before the name is moved into the list.
  const auto [entry, added] =
      nameIndexes_.emplace(std::pair(supBook, ToUpper(name.text)), names.size() + 1);
  if (added) names.push_back(std::move(name));
  return {FindOrAddXti(supBook, kWholeBook), entry->second};
}

u16 KExternBookExporter::FindOrAddXti(u32 supBook, SheetSpan sheets) {
  const auto found = xtiIndexes_.find({supBook, sheets});
  return found != xtiIndexes_.end() ? found->second : AddXti(supBook, sheets);
}

u16 KExternBookExporter::AddXti(u32 supBook, SheetSpan sheets) {
  // Indexes are 16 bits wide. The 65536th entry still fits, with index 65535, and the next one
  // throws.
  if (xtis_.size() > UINT16_MAX) Throw(kFormulaNotSaved);
  const XtiEntry xti{supBook, sheets};
  const auto index = static_cast<u16>(xtis_.size());
  // Formulas get the first of equal entries.
  xtiIndexes_.emplace(xti, index);
  xtis_.push_back(xti);
  return index;
}

void KExternBookExporter::WriteExternalLinkParts() {
  // Links to the book itself, to the calling sheet's names and to add-ins have no part, so their
  // id stays empty.
  for (auto& link : supBooks_) {
    if (link.kind == Kind::Workbook) {
      link.relationshipId = KExternalLinkPartWriter(env_, link).Write();
    } else if (link.kind == Kind::OleLink) {
      link.relationshipId = KOleLinkPartWriter(env_, link).Write();
    } else if (link.kind == Kind::DdeLink) {
      link.relationshipId = KDdeLinkPartWriter(env_, link).Write();
    }
  }
}

void KExternBookExporter::WriteExternals(KXlsbRecordWriter& out) const {
  // The own link alone is no reason for a block, but one XTI entry is, since a formula may hold
  // its index.
  const bool onlySelf = supBooks_.size() == 1 && selfSupBook_;
  // A file that listed the book's own link gets its block back even when nothing refers to it.
  const bool fileListedOwnLink = ownLink_.asRead && ownLink_.booksBefore;
  if ((supBooks_.empty() || onlySelf) && xtis_.empty() && !fileListedOwnLink) return;
  out.WriteEmptyRecord(BrtBeginExternals);
  for (const auto& link : supBooks_) WriteSupportingLink(out, link);
  out.BeginRecord(BrtExternSheet).U32(xtis_.size());
  for (const auto& xti : xtis_) out.U32(xti.link).I32(xti.sheets.first).I32(xti.sheets.last);
  out.EndRecord();
  out.WriteEmptyRecord(BrtEndExternals);
}

}  // namespace xlsb
