/*
 * Turns values, ranges and formulas into text for one field of an output line. Most values are
 * wrapped in a token and spelled as a formula of one token, and text from the workbook passes
 * through Printable on its way out.
 */
#include "driver/printing.h"

#include "platform/text.h"
#include "sdk/formulas.h"
#include "sdk/workbook.h"

namespace driver {
namespace {

// Covers the units below the space, and U+007F to U+009F. Letters such as é (U+00E9) lie above and
// pass.
bool IsControl(char16_t unit) { return unit < u' ' || (unit >= u'\x7F' && unit <= u'\x9F'); }

std::string TokenText(const IBook& book, const Token& token) {
  return FormulaText(book, {&token, 1});
}

struct ValuePrinter {
  std::string operator()(std::monostate) const { return {}; }
  std::string operator()(double number) const { return ToUtf8(DoubleToText(number)); }
  std::string operator()(bool truth) const { return TokenText(book, BoolToken{truth}); }
  std::string operator()(ErrorValue error) const { return TokenText(book, ErrorToken{error.code}); }
  std::string operator()(DataTypeValue /*value*/) const { return "(data type)"; }
  std::string operator()(TextValue value) const {
    return Printable(book.Get<IStrings>().String(value.string).text);
  }

  const IBook& book;
};

}  // namespace

std::string Printable(WStrView text) {
  WStr escaped;
  for (const auto unit : text) {
    // Tested before the other control characters, or a line break would come out as a hexadecimal
    // escape. A tab becomes "\x09", so it cannot be taken for a separator.
    if (unit == u'\n') {
      escaped += u"\\n";
    } else if (IsControl(unit)) {
      escaped += u"\\x" + HexToText(unit, 2);
    } else {
      escaped += unit;
    }
  }
  return ToUtf8(escaped);
}

std::string RangeText(const IBook& book, const CellRange& range) {
  // Equal corners make a single cell: B2 to B2 is printed as "B2", not "B2:B2".
  return TokenText(book,
                   RefToken{.range = range, .isArea = range.TopLeft() != range.BottomRight()});
}

std::string FormulaText(const IBook& book, TokenSpan formula) {
  return Printable(book.Get<IFormulas>().ToText(formula, BookNotation::Path));
}

std::string ValueText(const IBook& book, const CellValue& value) {
  return std::visit(ValuePrinter{book}, value);
}

}  // namespace driver
