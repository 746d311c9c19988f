/*
 * Turns the link, sheet and name indexes in a file's formulas into the host's books, sheets, names
 * and functions. Links, sheet entries and defined names are kept in the order they are added and
 * found by position, so they must be added in file order before a formula that uses them is
 * resolved. Sheet references go through UsableLinkOf; calls go through MakeUdfCallToken, which
 * tries the known function names first and external books second. Making a token can add a name to
 * the host.
 */
#include "filter/formula/reference_resolver.h"

#include <algorithm>

#include "filter/formula/name_rules.h"
#include "filter/formula/reference_tokens.h"
#include "platform/text.h"
#include "sdk/external_books.h"
#include "sdk/names.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

bool IsOrdinalWithin(u32 ordinal, size_t count) { return ordinal >= 1 && ordinal <= count; }

bool IsToolPakId(FunctionId id) {
  return id >= FunctionId::FirstToolPak && id <= FunctionId::LastToolPak;
}

}  // namespace

KReferenceResolver::KReferenceResolver(IBook& book)
    : book_(book),
      names_(book.Get<INames>()),
      externalBooks_(book.Get<IExternalBooks>()),
      formulas_(book.Get<IFormulas>()) {}

void KReferenceResolver::AddLink(std::optional<i32> book) { links_.push_back({book}); }

void KReferenceResolver::AddSameBookLink(std::vector<WStr> placeholderNames) {
  links_.push_back({kThisBook, true, std::move(placeholderNames)});
}

void KReferenceResolver::AddDefinedName(i32 index, std::optional<FunctionId> standsFor) {
  definedNames_.push_back(index);
  if (standsFor) AddFunctionName(index, *standsFor);
}

// Links without a book and links to this book are left out but still counted. If only the third
// link leads to another book, the single entry has the number 3.
BookNumbers KReferenceResolver::LinkNumbers() const {
  BookNumbers numbers;
  i32 number = 0;
  for (const auto& link : links_) {
    ++number;
    if (link.book && link.book != kThisBook) numbers.emplace(number, *link.book);
  }
  return numbers;
}

// Null when the entry does not exist, when its link does not exist, or when the link has no book.
// The pointer goes into `links_`, so it does not outlast the adding of another link.
const KReferenceResolver::Link* KReferenceResolver::UsableLinkOf(u16 xtiIndex) const {
  if (xtiIndex >= xtis_.size() || xtis_[xtiIndex].link >= links_.size()) return nullptr;
  const auto& link = links_[xtis_[xtiIndex].link];
  return link.book ? &link : nullptr;
}

std::optional<ResolvedXti> KReferenceResolver::ResolveXti(u16 index) const {
  const auto* link = UsableLinkOf(index);
  if (!link) return std::nullopt;
  // The sheets of such an entry are ignored, and the reference falls to the sheet of the formula.
  if (link->sameBook) return ResolvedXti{kThisBook, {kCallingSheet, kCallingSheet}};
  const auto [first, last] = xtis_[index].sheets;
  // Reversed ends are put in order here, so 3 to 1 becomes 1 to 3, whereas ReferenceOrder keeps
  // them as read.
  return ResolvedXti{*link->book, MakeSheetSpan(first, last)};
}

std::vector<SheetsOfBook> KReferenceResolver::ReferenceOrder() const {
  std::vector<SheetsOfBook> order;
  // A formula cannot reach an entry past the 16 bits of its index.
  const auto reachable = std::min<size_t>(xtis_.size(), size_t{UINT16_MAX} + 1);
  for (size_t index = 0; index < reachable; ++index) {
    const auto* link = UsableLinkOf(static_cast<u16>(index));
    // Unusable entries are dropped, so a position in the result is not an index that ResolveXti
    // takes.
    if (!link) continue;
    const SheetSpan callingSheet{kCallingSheet, kCallingSheet};
    order.push_back({*link->book, link->sameBook ? callingSheet : xtis_[index].sheets});
  }
  return order;
}

i32 KReferenceResolver::GetSheetCount(i32 book) const {
  if (book == kThisBook) return book_.SheetCount();
  return static_cast<i32>(externalBooks_.At(book).sheets.size());
}

bool KReferenceResolver::IsMacroSheet(i32 sheet) const {
  return sheet >= 0 && sheet < book_.SheetCount() && book_.Sheet(sheet).Kind() == SheetKind::Macro;
}

std::optional<NameToken> KReferenceResolver::MakeNameToken(u32 nameIndex) const {
  if (!IsOrdinalWithin(nameIndex, definedNames_.size())) return std::nullopt;
  const auto index = definedNames_[nameIndex - 1];
  // A name without a text in the host keeps its number, but a formula cannot refer to it.
  if (names_.TextOf(index).empty()) return std::nullopt;
  return NameToken{index};
}

std::optional<NameToken> KReferenceResolver::MakeExternNameToken(u16 xtiIndex, u32 nameIndex) {
  const auto* link = UsableLinkOf(xtiIndex);
  if (!link) return std::nullopt;

  std::optional<NameToken> token;
  // Three kinds of link number their names separately: placeholder names, this book's defined
  // names, and the names of an external book. In each the index counts from 1, so 3 means the
  // element at 2.
  if (link->sameBook) {
    if (IsOrdinalWithin(nameIndex, link->placeholderNames.size())) {
      const auto& text = link->placeholderNames[nameIndex - 1];
      // The placeholder is looked up or added in the host only when a formula uses it.
      token = {names_.FindOrAdd(NameRole::Placeholder, kCallingSheet, text)};
    }
  } else if (link->book == kThisBook) {
    token = MakeNameToken(nameIndex);
  } else if (IsOrdinalWithin(nameIndex, externalBooks_.At(*link->book).names.size())) {
    token = {static_cast<i32>(nameIndex - 1), *link->book};
  }
  if (token) token->qualified = true;
  return token;
}

std::optional<FunctionId> KReferenceResolver::FunctionOf(const NameToken& name) const {
  const auto found = functionsOfNames_.find(name.index);
  // The map is keyed by this book's name indexes alone. Without the test of the book, an external
  // name with the same index would be taken for a function.
  if (name.book != kThisBook || found == functionsOfNames_.end()) return std::nullopt;
  return found->second;
}

Token KReferenceResolver::MakeUdfCallToken(const NameToken& name, u8 argumentCount,
                                           OperandClass operandClass) {
  if (const auto id = FunctionOf(name)) return FunctionToken{*id, argumentCount, operandClass};

  const NameToken call{name.index, name.book, operandClass, name.qualified, true, argumentCount};
  // A call into another book that cannot be turned into something better stays a call of that
  // external name.
  return call.book == kThisBook ? call : MakeAddInCallToken(call).value_or(call);
}

// Older versions called the ToolPak's functions in an add-in; they are built in now.
std::optional<Token> KReferenceResolver::MakeAddInCallToken(const NameToken& call) {
  const auto& book = externalBooks_.At(call.book);
  const bool addIn = book.kind == ExternalBookKind::AddIn;
  const auto& text = book.names[call.index].text;

  const auto function = FindBiffFunction(ToUpper(text));
  // A call whose argument count the function does not accept is not converted, and remains a call
  // by name.
  if (function && AcceptsArgumentCount(*function, call.argumentCount)) {
    if (const auto id = LookupHostFunctionId(*function); id && IsToolPakId(*id)) {
      return FunctionToken{*id, call.argumentCount, call.operandClass};
    }
    // Functions that the host lacks are recognised only in an add-in or in a book at the ToolPak's
    // path. In another book the same name may be that book's own function.
    if (IsAnalysisToolPakFunction(text) && (addIn || IsAnalysisToolPakPath(book.path))) {
      return MakeBuiltinCallToken(*function, call.argumentCount, call.operandClass);
    }
  }
  if (!addIn) return std::nullopt;
  // The call of an add-in's function moves to a name in book scope and no longer points at the
  // external book.
  return NameToken{.index = names_.FindOrAdd(NameRole::AddInFunction, kBookScope, text),
                   .operandClass = call.operandClass,
                   .isCall = true,
                   .argumentCount = call.argumentCount};
}

NameToken KReferenceResolver::MakeBuiltinCallToken(BiffFunction function, u8 argumentCount,
                                                   OperandClass operandClass) {
  const auto name = GetFunctionName(function);
  return {.index = names_.FindOrAdd(NameRole::BuiltinFunction, kBookScope, name),
          .operandClass = operandClass,
          .isCall = true,
          .argumentCount = argumentCount};
}

}  // namespace xlsb
