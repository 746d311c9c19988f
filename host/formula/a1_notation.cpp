/*
 * Converts between reference tokens and their A1 text, and holds the neighbouring rules for error
 * texts, quoting and sheet names. Parsing splits a text at the colon, reads each corner as an
 * optional column followed by an optional row, and fills a missing part with the full extent of
 * the grid. AddressText goes the other way and leaves those parts out again. SheetNameNeedsQuotes
 * uses the same parser, so a name that reads as an address is quoted. Indexes count from 0, while
 * the text counts from 1.
 */
#include "host/formula/a1_notation.h"

#include <algorithm>

#include "platform/mapping.h"
#include "platform/text.h"

namespace host {
namespace {

constexpr i32 kLetterCount = 26;
constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kLastAscii = 0x7F;

constexpr auto kErrorTexts = MakeMapping<ErrorCode, WStrView>({
    {ErrorCode::Null, u"#NULL!"},
    {ErrorCode::DivideByZero, u"#DIV/0!"},
    {ErrorCode::Value, u"#VALUE!"},
    {ErrorCode::Ref, u"#REF!"},
    {ErrorCode::Name, u"#NAME?"},
    {ErrorCode::Number, u"#NUM!"},
    {ErrorCode::NotAvailable, u"#N/A"},
    {ErrorCode::GettingData, u"#GETTING_DATA"},
    {ErrorCode::Spill, u"#SPILL!"},
    {ErrorCode::Connect, u"#CONNECT!"},
    {ErrorCode::Blocked, u"#BLOCKED!"},
    {ErrorCode::Field, u"#FIELD!"},
    {ErrorCode::Calc, u"#CALC!"},
});

bool IsDigit(char16_t character) { return character >= u'0' && character <= u'9'; }
bool IsCapital(char16_t character) { return character >= u'A' && character <= u'Z'; }

WStr ColumnText(i32 column, bool absolute) {
  WStr text;
  // Letters run from 1 to 26 with no zero, hence the 1 taken off before each division. Column 27
  // starts with 28, which gives B and leaves 1, which gives A, so the text is AB.
  for (i32 rest = column + 1; rest > 0; rest = (rest - 1) / kLetterCount) {
    text.insert(text.begin(), static_cast<char16_t>(u'A' + (rest - 1) % kLetterCount));
  }
  return absolute ? u'$' + text : text;
}

// A row past the grid may be the largest number there is.
WStr RowText(i32 row, bool absolute) { return (absolute ? u"$" : u"") + IntToText(i64{row} + 1); }

// Whole rows show no column, as in 3:5, and whole columns no row, as in B:D.
WStr CornerText(const RefToken& ref, CellAddress cell, AbsoluteParts absolute) {
  return (ref.wholeRows ? WStr() : ColumnText(cell.column, absolute.column)) +
         (ref.wholeColumns ? WStr() : RowText(cell.row, absolute.row));
}

struct Coordinate {
  i32 index = 0;
  bool absolute = false;
};

/// Takes "$AB" or "$12" off the front of a text in capitals. `zero` would be the digit 0.
std::optional<Coordinate> TakeCoordinate(WStrView& text, bool (*isDigit)(char16_t), char16_t zero,
                                         i32 base, i32 count) {
  const bool absolute = text.starts_with(u'$');
  // Begins at 1 when there is a dollar sign, which steps over it.
  size_t end = absolute;
  i32 number = 0;
  // Stopping once the number is past count keeps a long run of digits from overflowing it.
  for (; end < text.size() && isDigit(text[end]) && number <= count; ++end) {
    // With the character before A as zero, A counts as 1, so AB is 1 * 26 + 2 = 28 and index 27.
    number = number * base + (text[end] - zero);
  }
  // Below 1 means that there were no digits or that the number was 0. The text is not shortened on
  // failure, so for "$12" the attempt at a column leaves the dollar sign for the row.
  if (number < 1 || number > count) return std::nullopt;
  text.remove_prefix(end);
  return Coordinate{number - 1, absolute};
}

struct Corner {
  std::optional<Coordinate> column;
  std::optional<Coordinate> row;
};

std::optional<Corner> ParseCorner(WStrView text) {
  // Braces evaluate from left to right, so the column is taken off before the row is tried.
  const Corner corner{TakeCoordinate(text, IsCapital, u'A' - 1, kLetterCount, kColumnCount),
                      TakeCoordinate(text, IsDigit, u'0', 10, kRowCount)};
  // Anything left over, as in "A1B", rules the text out.
  if (!text.empty() || !(corner.column || corner.row)) return std::nullopt;
  return corner;
}

/// "R", "C", "R1C2" and the like.
bool LooksLikeR1C1(WStrView upperName) {
  // R is tried before C, so R1C2 is used up and matches, while C1R2 leaves R2 and does not. An
  // empty text would match too, but the caller has dealt with that case before.
  for (const char16_t letter : {u'R', u'C'}) {
    if (!upperName.starts_with(letter)) continue;
    do {
      upperName.remove_prefix(1);
    } while (!upperName.empty() && IsDigit(upperName.front()));
  }
  return upperName.empty();
}

}  // namespace

WStr AddressText(const RefToken& ref) {
  if (ref.deleted) return WStr(ErrorText(ErrorCode::Ref));
  auto text = CornerText(ref, ref.range.TopLeft(), ref.firstAbsolute);
  if (ref.isArea) text += u':' + CornerText(ref, ref.range.BottomRight(), ref.lastAbsolute);
  return text;
}

std::optional<RefToken> ParseAddress(WStrView text) {
  const auto upper = ToUpper(text);
  const auto corners = Split(upper, u':');
  if (corners.empty() || corners.size() > 2) return std::nullopt;
  const auto first = ParseCorner(corners.front());
  // Without a colon this is the same corner as the first, and the range is one cell.
  const auto last = ParseCorner(corners.back());
  // Both corners must name the same parts, so A1:B and A:B2 are no addresses.
  if (!first || !last || !first->row != !last->row || !first->column != !last->column) {
    return std::nullopt;
  }
  const bool isArea = corners.size() == 2;
  // A lone "A" or "1" is not a reference, while A:A and 1:1 are.
  if (!isArea && !(first->row && first->column)) return std::nullopt;

  // A missing part spans the grid and counts as absolute: B:D gets the first to the last row, and
  // columns 1 to 3.
  const auto top = first->row.value_or(Coordinate{0, true});
  const auto bottom = last->row.value_or(Coordinate{kLastRow, true});
  const auto left = first->column.value_or(Coordinate{0, true});
  const auto right = last->column.value_or(Coordinate{kLastColumn, true});
  return RefToken{.range = {top.index, bottom.index, left.index, right.index},
                  .firstAbsolute = {top.absolute, left.absolute},
                  .lastAbsolute = {bottom.absolute, right.absolute},
                  .isArea = isArea,
                  .wholeColumns = !first->row,
                  .wholeRows = !first->column};
}

WStrView ErrorText(ErrorCode code) { return kErrorTexts.Forward(code).value_or(u"#UNKNOWN!"); }

std::optional<ErrorCode> LeadingError(WStrView text) {
  // None of these texts begins another, so the order of the table does not affect the match.
  for (const auto& [code, errorText] : kErrorTexts.rows) {
    if (StartsWithNoCase(text, errorText)) return code;
  }
  return std::nullopt;
}

WStr Quoted(WStrView text, char16_t quote) {
  // A quote inside the text is doubled, so It's in single quotes becomes 'It''s'.
  return quote + ReplaceAll(text, WStr(1, quote), WStr(2, quote)) + quote;
}

bool IsNameCharacter(char16_t character) {
  // Beyond ASCII, only the wide space ends a name.
  if (character > kLastAscii) return character != kIdeographicSpace;
  return IsDigit(character) || IsCapital(character) || (character >= u'a' && character <= u'z') ||
         character == u'_' || character == u'.';
}

bool SheetNameNeedsQuotes(WStrView name) {
  // Quotes are needed for names such as 2020, My Sheet, AB12 or R1C1. The check for an empty name
  // has to come first, since front() needs a character.
  return name.empty() || IsDigit(name.front()) || name.front() == u'.' ||
         !std::ranges::all_of(name, IsNameCharacter) || ParseAddress(name) ||
         LooksLikeR1C1(ToUpper(name));
}

}  // namespace host
