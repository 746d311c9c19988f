/*
 * Turns single operands of a formula into the text a user reads, one Text overload for each kind
 * of token. Constants go through ScalarText, alone or inside an array; references and names get
 * their address or name with a prefix for the sheet or book before it. ScopePrefix picks between
 * BookPrefix and SheetsPrefix, and the notation decides whether a book appears as a number or by
 * its path. A sheet, table or column that can't be found becomes the text of the Ref error instead
 * of an exception.
 */
#include "host/formula/operand_printer.h"

#include <algorithm>

#include "host/formula/a1_notation.h"
#include "host/formula/function_library.h"
#include "platform/mapping.h"
#include "platform/text.h"
#include "sdk/external_books.h"
#include "sdk/names.h"
#include "sdk/tables.h"
#include "sdk/workbook.h"

namespace host {
namespace {

constexpr int kSignificantDigits = 15;

// Two of the texts are pairs with a comma inside, which StructuredText takes as a sign that outer
// brackets are needed.
constexpr auto kRowSpecifiers = MakeMapping<TableRows, WStrView>({
    {TableRows::All, u"[#All]"},
    {TableRows::Data, u"[#Data]"},
    {TableRows::Headers, u"[#Headers]"},
    {TableRows::Totals, u"[#Totals]"},
    {TableRows::ThisRow, u"[#This Row]"},
    {TableRows::HeadersAndData, u"[#Headers],[#Data]"},
    {TableRows::DataAndTotals, u"[#Data],[#Totals]"},
});

struct ScalarText {
  WStr operator()(std::monostate) const { return u"\"\""; }
  // The capitals are for the exponent, whose e becomes E.
  WStr operator()(double number) const { return ToUpper(DoubleToText(number, kSignificantDigits)); }
  WStr operator()(bool value) const { return value ? u"TRUE" : u"FALSE"; }
  WStr operator()(const WStr& text) const { return Quoted(text, u'"'); }
  WStr operator()(ErrorCode code) const { return WStr(ErrorText(code)); }
};

WStr RefError() { return WStr(ErrorText(ErrorCode::Ref)); }

/// Where the file's name begins.
size_t FolderLength(WStrView path) { return path.find_last_of(u"\\/") + 1; }

// The quotes go round everything before the "!", book and sheets together.
WStr Prefix(const WStr& text, bool quoted) { return (quoted ? Quoted(text, u'\'') : text) + u'!'; }

WStr ColumnSpecifier(WStrView name) {
  WStr text = u"[";
  for (const auto character : name) {
    // These characters have a meaning inside brackets, so an apostrophe goes before each: the
    // column "Cost #" becomes [Cost '#].
    if (WStrView(u"[]#'@").find(character) != WStrView::npos) text += u'\'';
    text += character;
  }
  return text + u']';
}

/// `names` are the table's and those of up to two columns.
WStr StructuredText(TableRows rows, std::span<const WStr> names) {
  WStr columns;
  for (const auto& name : names.subspan(1)) {
    columns += (columns.empty() ? u"" : u":") + ColumnSpecifier(name);
  }
  WStr specifiers(kRowSpecifiers.Forward(rows).value_or(u""));
  // One specifier stands alone, as in Sales[Cost] or Sales[#All]; several need brackets round them
  // all, as in Sales[[#Totals],[Cost]] or Sales[[Jan]:[Mar]]. The comma is looked for before the
  // columns are added, so one in a column's name does not count.
  const bool isList = names.size() > 2 || specifiers.find(u',') != WStr::npos ||
                      (!specifiers.empty() && !columns.empty());
  if (!specifiers.empty() && !columns.empty()) specifiers += u',';
  specifiers += columns;
  return names.front() + (isList ? u'[' + specifiers + u']' : specifiers);
}

}  // namespace

WStr OperandPrinter::Text(const IntegerToken& token) const { return IntToText(token.value); }
WStr OperandPrinter::Text(const NumberToken& token) const { return ScalarText()(token.value); }
WStr OperandPrinter::Text(const BoolToken& token) const { return ScalarText()(token.value); }
WStr OperandPrinter::Text(const StringToken& token) const { return ScalarText()(token.text); }
WStr OperandPrinter::Text(const ErrorToken& token) const { return ScalarText()(token.code); }

WStr OperandPrinter::Text(const MatrixToken& token) const {
  WStr text = u"{";
  for (size_t i = 0; i < token.elements.size(); ++i) {
    // Elements are stored row by row: six of them with 3 columns give {1,2,3;4,5,6}. The test for
    // 0 columns keeps the remainder from dividing by zero.
    if (i > 0) text += token.columns > 0 && i % token.columns == 0 ? u';' : u',';
    text += std::visit(ScalarText(), token.elements[i]);
  }
  return text + u'}';
}

WStr OperandPrinter::Text(const RefToken& token) const {
  return (token.sheets ? SheetsPrefix(token.book, *token.sheets) : WStr()) + AddressText(token);
}

WStr OperandPrinter::Text(const NameToken& token) const {
  if (token.book != kThisBook) {
    const auto& book = book_.Get<IExternalBooks>().At(token.book);
    const auto& name = book.names.at(token.index);
    // An add-in's names are shown without their book, but only where books are shown by path.
    const bool bare = book.kind == ExternalBookKind::AddIn && notation_ == BookNotation::Path;
    return bare ? name.text : ScopePrefix(token.book, name.scope) + name.text;
  }
  const auto& name = book_.Get<INames>().At(token.index);
  // Storage prefixes are dropped only in the path notation; with book numbers the name stays as it
  // is stored.
  const WStr text(notation_ == BookNotation::Path ? WithoutStoragePrefixes(name.text) : name.text);
  return token.qualified ? ScopePrefix(kThisBook, name.scope) + text : text;
}

WStr OperandPrinter::Text(const UnionToken& token) const {
  WStr text = u"(";
  for (const auto& member : token.members) {
    // Compares addresses, not values, so a later member equal to the first still gets its comma.
    if (&member != &token.members.front()) text += u',';
    text += std::visit([this](const auto& value) { return Text(value); }, member);
  }
  return text + u')';
}

WStr OperandPrinter::Text(const TableRefToken& token) const {
  const auto* table = book_.Get<ITables>().Find(token.tableId);
  if (!table) return RefError();
  std::vector<WStr> names{table->displayName};
  for (const auto column : {token.firstColumn, token.lastColumn}) {
    // Without a first column only the table is named; without a last one, a single column.
    if (!column) break;
    if (*column >= table->columns.size()) return RefError();
    names.push_back(table->columns[*column].name);
  }
  return StructuredText(token.rows, names);
}

WStr OperandPrinter::Text(const ExternalTableRefToken& token) const {
  if (token.names.empty()) return RefError();
  // The first name is the table's. With Sales, Jan, Mar and a column count of 1, two names are
  // used and the text is Sales[Jan]; without a count all are. The check for no names comes first
  // because size() - 1 would wrap.
  const size_t spanned = 1 + token.columnCount.value_or(token.names.size() - 1);
  if (spanned > token.names.size()) return RefError();
  return BookPrefix(token.book) + StructuredText(token.rows, std::span(token.names).first(spanned));
}

WStr OperandPrinter::SheetsPrefix(i32 book, SheetSpan sheets) const {
  if (sheets.first == kCallingSheet) return u"!";
  const auto* first = SheetName(book, sheets.first);
  const auto* last = SheetName(book, sheets.last);
  // The error's own "!" takes the place of the prefix's, so an address after it reads #REF!A1.
  if (!first || !last) return RefError();

  // Equal pointers mean one sheet, since SheetName points at the stored name; a span becomes
  // Jan:Mar.
  auto text = first == last ? *first : *first + u':' + *last;
  const bool quoted = SheetNameNeedsQuotes(*first) || SheetNameNeedsQuotes(*last);
  if (book == kThisBook) return Prefix(text, quoted);
  if (notation_ == BookNotation::Number) return Prefix(BookNumberText(book) + text, quoted);

  const auto& path = book_.Get<IExternalBooks>().At(book).path;
  const auto folder = FolderLength(path);
  // Only the file's name is bracketed, and the path can call for quotes even if the sheets do not:
  // 'C:\my data\[b.xlsx]Jan'!.
  return Prefix(path.substr(0, folder) + u'[' + path.substr(folder) + u']' + text,
                quoted || !std::ranges::all_of(path, IsNameCharacter));
}

WStr OperandPrinter::BookPrefix(i32 book) const {
  // Comes before the test for links, so with numbers a DDE link is written as [n]! too.
  if (notation_ == BookNotation::Number) return Prefix(BookNumberText(book), false);
  if (book != kThisBook) {
    const auto& link = book_.Get<IExternalBooks>().At(book);
    // `Application|Topic!Item`
    if (link.kind == ExternalBookKind::DdeLink) {
      const auto part = [](const WStr& text) {
        return std::ranges::all_of(text, IsNameCharacter) ? text : Quoted(text, u'\'');
      };
      return part(link.className) + u'|' + part(link.path) + u'!';
    }
  }
  const auto& ownPath = book_.FileName();
  const auto path = book == kThisBook ? ownPath.substr(FolderLength(ownPath))
                                      : book_.Get<IExternalBooks>().At(book).path;
  // A book without a path gets no prefix at all, not a lone "!".
  return path.empty() ? WStr() : Prefix(path, !std::ranges::all_of(path, IsNameCharacter));
}

WStr OperandPrinter::ScopePrefix(i32 book, i32 scope) const {
  return scope == kBookScope ? BookPrefix(book) : SheetsPrefix(book, {scope, scope});
}

WStr OperandPrinter::BookNumberText(i32 book) const {
  const auto found = numbersByBook_.find(book);
  // A book that the map lacks shows its own index: with 5 mapped to 1, book 5 gives [1] and book 6
  // gives [6].
  return u'[' + IntToText(found == numbersByBook_.end() ? book : found->second) + u']';
}

// Null for a negative index or one past the last sheet, which SheetsPrefix turns into the Ref
// error.
const WStr* OperandPrinter::SheetName(i32 book, i32 sheet) const {
  if (sheet < 0) return nullptr;
  if (book == kThisBook) return sheet < book_.SheetCount() ? &book_.Sheet(sheet).Name() : nullptr;
  const auto& sheets = book_.Get<IExternalBooks>().At(book).sheets;
  return sheet < std::ssize(sheets) ? &sheets[sheet].name : nullptr;
}

}  // namespace host
