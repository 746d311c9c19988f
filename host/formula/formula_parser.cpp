#include "host/formula/formula_parser.h"

#include <algorithm>

#include "host/formula/a1_notation.h"
#include "platform/text.h"
#include "sdk/external_books.h"
#include "sdk/names.h"
#include "sdk/workbook.h"

namespace host {
namespace {

struct TokenOfScalar {
  Token operator()(std::monostate) const { return StringToken{}; }
  Token operator()(double number) const { return NumberToken{number}; }
  Token operator()(bool value) const { return BoolToken{value}; }
  Token operator()(const WStr& text) const { return StringToken{text}; }
  Token operator()(ErrorCode code) const { return ErrorToken{code}; }
};

bool IsName(WStrView word) {
  return !word.empty() && word.find_first_of(u"$:") == WStrView::npos &&
         WStrView(u"0123456789.?").find(word.front()) == WStrView::npos;
}

}  // namespace

FormulaParser::FormulaParser(IBook& book, const BookNumbers& booksByNumber, WStrView text,
                             i32 sheet)
    : book_(book), booksByNumber_(booksByNumber), rest_(Trimmed(text)), sheet_(sheet) {
  Skip(u'=');
}

std::optional<Token> FormulaParser::ParseOperand() {
  const auto text = rest_;
  if (auto literal = ReadLiteral(); literal && rest_.empty()) return literal;
  rest_ = text;
  if (auto references = ReadReferences(); references && rest_.empty()) return references;
  return std::nullopt;
}

std::optional<NameToken> FormulaParser::ParseMacroName() {
  const auto qualifier = ReadQualifier();
  if (!qualifier || rest_.empty()) return std::nullopt;
  return MakeName(*qualifier, rest_);
}

bool FormulaParser::Skip(char16_t character) {
  if (!rest_.starts_with(character)) return false;
  rest_.remove_prefix(1);
  return true;
}

WStrView FormulaParser::TakeWord(WStrView alsoAllowed) {
  const auto end = std::ranges::find_if_not(rest_, [&](char16_t character) {
    return IsNameCharacter(character) || alsoAllowed.find(character) != WStrView::npos;
  });
  const auto word = rest_.substr(0, end - rest_.begin());
  rest_.remove_prefix(word.size());
  return word;
}

std::optional<WStr> FormulaParser::TakeQuoted(char16_t quote) {
  WStr text;
  for (Skip(quote);; text += quote) {
    const auto end = rest_.find(quote);
    if (end == WStrView::npos) return std::nullopt;
    text += rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    if (!Skip(quote)) return text;
  }
}

std::optional<Token> FormulaParser::ReadLiteral() {
  if (Skip(u'{')) return ReadMatrix();
  const auto scalar = ReadScalar();
  if (!scalar) return std::nullopt;
  return std::visit(TokenOfScalar(), *scalar);
}

std::optional<Scalar> FormulaParser::ReadScalar() {
  if (rest_.starts_with(u'"')) return TakeQuoted(u'"');
  if (const auto error = LeadingError(rest_)) {
    rest_.remove_prefix(ErrorText(*error).size());
    return error;
  }
  const auto word = TakeWord(u"+-");
  if (EqualsNoCase(word, u"TRUE")) return true;
  if (EqualsNoCase(word, u"FALSE")) return false;
  return ParseDouble(word);
}

std::optional<Token> FormulaParser::ReadMatrix() {
  MatrixToken matrix;
  do {
    u32 columns = 0;
    do {
      auto element = ReadScalar();
      if (!element) return std::nullopt;
      matrix.elements.push_back(std::move(*element));
      ++columns;
    } while (Skip(u','));
    if (matrix.columns != 0 && matrix.columns != columns) return std::nullopt;
    matrix.columns = columns;
  } while (Skip(u';'));
  if (!Skip(u'}')) return std::nullopt;
  return matrix;
}

std::optional<Token> FormulaParser::ReadReferences() {
  const bool parenthesised = Skip(u'(');
  UnionToken united;
  do {
    const auto member = ReadMember();
    if (!member) return std::nullopt;
    united.members.push_back(*member);
  } while (Skip(u','));
  if (parenthesised && !Skip(u')')) return std::nullopt;

  if (united.members.size() > 1) return united;
  return std::visit([](const auto& member) -> Token { return member; }, united.members.front());
}

std::optional<UnionToken::Member> FormulaParser::ReadMember() {
  const auto qualifier = ReadQualifier();
  if (!qualifier) return std::nullopt;

  std::optional<RefToken> ref;
  if (LeadingError(rest_) == ErrorCode::Ref) {
    rest_.remove_prefix(ErrorText(ErrorCode::Ref).size());
    ref = RefToken{.deleted = true};
  } else {
    const auto word = TakeWord(u"$:\\?");
    if (word.empty() && qualifier->sheets == SheetSpan{}) return ErrorToken{ErrorCode::Ref};
    ref = ParseAddress(word);
    if (!ref && IsName(word)) return MakeName(*qualifier, word);
  }
  if (!ref || (qualifier->given && !qualifier->sheets)) return std::nullopt;
  ref->book = qualifier->book;
  ref->sheets = qualifier->sheets;
  return ref;
}

std::optional<FormulaParser::Qualifier> FormulaParser::ReadQualifier() {
  if (LeadingError(rest_) == ErrorCode::Ref) {
    rest_.remove_prefix(ErrorText(ErrorCode::Ref).size());
    return Qualifier{true, kThisBook, SheetSpan{}};
  }
  const auto start = rest_;
  const auto text = rest_.starts_with(u'\'') ? TakeQuoted(u'\'') : WStr(TakeWord(u"[]:"));
  if (text && Skip(u'!')) return ResolveQualifier(*text);
  rest_ = start;
  return Qualifier{};
}

std::optional<FormulaParser::Qualifier> FormulaParser::ResolveQualifier(WStrView text) const {
  if (text.empty()) return Qualifier{true, kThisBook, SheetSpan{kCallingSheet, kCallingSheet}};

  Qualifier qualifier{.given = true};
  if (const auto close = text.find(u']'); text.starts_with(u'[') && close != WStrView::npos) {
    const auto number = ParseInt(text.substr(1, close - 1));
    if (!number || *number < 0 || *number > INT32_MAX) return std::nullopt;
    if (*number > 0) {
      const auto found = booksByNumber_.find(static_cast<i32>(*number));
      if (found == booksByNumber_.end()) return std::nullopt;
      qualifier.book = found->second;
    }
    text.remove_prefix(close + 1);
    if (text.empty()) return qualifier;
  }

  const auto names = Split(text, u':');
  const auto first = FindSheet(qualifier.book, names.front());
  const auto last = FindSheet(qualifier.book, names.back());
  if (names.size() > 2 || !first || !last) return std::nullopt;
  qualifier.sheets = {std::min(*first, *last), std::max(*first, *last)};
  return qualifier;
}

std::optional<i32> FormulaParser::FindSheet(i32 book, WStrView name) const {
  if (book == kThisBook) {
    const auto* sheet = book_.FindSheet(name);
    return sheet ? std::optional(sheet->Index()) : std::nullopt;
  }
  const auto& sheets = book_.Get<IExternalBooks>().At(book).sheets;
  const auto found = std::ranges::find_if(
      sheets, [&](const ExternalSheet& sheet) { return EqualsNoCase(sheet.name, name); });
  if (found == sheets.end()) return std::nullopt;
  return static_cast<i32>(found - sheets.begin());
}

NameToken FormulaParser::MakeName(const Qualifier& qualifier, WStrView text) {
  const bool hasSheet = qualifier.sheets && qualifier.sheets->first != kNoSheet;
  const i32 scope = hasSheet ? qualifier.sheets->first : kBookScope;
  NameToken token{.book = qualifier.book, .qualified = qualifier.given};
  if (token.book != kThisBook) {
    token.index = book_.Get<IExternalBooks>().FindOrAddName(token.book, scope, text);
    return token;
  }

  auto& names = book_.Get<INames>();
  auto index = names.Find(qualifier.given ? scope : sheet_, text);
  if (!index && scope != kCallingSheet) index = names.Find(kBookScope, text);
  token.index = index ? *index : names.FindOrAdd(NameRole::Placeholder, scope, text);
  return token;
}

}  // namespace host
