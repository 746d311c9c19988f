// Decodes a formula, encodes it, prints it and parses the text.

#include "fuzz/support/checks.h"
#include "fuzz/support/formula_input.h"
#include "sdk/formulas.h"
#include "tests/filter/formula/formula_rig.h"

namespace fuzz {
namespace {

using xlsb::FormulaSource;
using xlsb::XlsbFormulaKind;

struct Use {
  FormulaSource source;
  XlsbFormulaKind kind;
};

// The order is part of the input format: the first byte of an input picks a row, and the seeds
// made from workbooks store 0 for a cell.
constexpr Use kUses[] = {
    {FormulaSource::Cell, XlsbFormulaKind::Cell},
    {FormulaSource::Array, XlsbFormulaKind::Array},
    {FormulaSource::Name, XlsbFormulaKind::Name},
    {FormulaSource::Shared, XlsbFormulaKind::Shared},
    {FormulaSource::Validation, XlsbFormulaKind::Validation},
    {FormulaSource::Validation, XlsbFormulaKind::ValidationList},
    {FormulaSource::ConditionalFormat, XlsbFormulaKind::ConditionalFormat},
    {FormulaSource::Revision, XlsbFormulaKind::Revision},
    {FormulaSource::Sparkline, XlsbFormulaKind::Sparkline},
};

// The text with numbered books goes to both parsers, whether or not it is a macro name. No result
// is compared, so what counts is that each call returns.
void PrintAndParse(IFormulas& formulas, TokenSpan tokens) {
  formulas.ToText(tokens, BookNotation::Path);
  const auto text = formulas.ToText(tokens, BookNotation::Number);
  formulas.Parse(text, 0);
  formulas.ParseMacroName(text);
}

void Check(const FormulaInput& input) {
  // Wraps round the nine rows, so that every byte is valid: 11 picks the third, Name.
  const auto use = kUses[input.use % std::size(kUses)];
  test::FormulaRig rig;
  const auto decoded = rig.Decode(test::ToHex(input.tokens), test::ToHex(input.extra), use.source);
  if (decoded.tokens.empty()) return;

  // Tokens that decoded must encode under the kind paired with their source; any failure ends the
  // process, even one with a cause.
  const auto result = ResultOf([&] { rig.Encode(decoded.tokens, use.kind); });
  Require(Succeeded(result), "a formula that has been read can be written", result);
  PrintAndParse(rig.book.Get<IFormulas>(), decoded.tokens);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  Check(FormulaInput::Parse({data, size}));
  return 0;
}

}  // namespace fuzz
