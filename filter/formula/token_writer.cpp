/*
 * Writes a formula's host tokens as the file's bytes, in one pass that leaves the result in the
 * caller's buffer. Run clears the state of the last formula and hands each token to the Write for
 * its type, which mostly appends to rgce_, where the operands are counted. What the tokens say
 * about volatility is gathered on the way and settled after the last one.
 */
#include "filter/formula/token_writer.h"

#include <algorithm>

#include "filter/core/biff12/error_codes.h"
#include "filter/formula/extra_data.h"
#include "filter/writer/writer_env.h"
#include "sdk/formulas.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {

// The buffer is kept by reference and rgce_ is built on its two parts, so it must outlive the
// writer.
KTokenWriter::KTokenWriter(KXlsbWriterEnv& env, XlsbFormulaBuffer& buffer)
    : env_(env), formulas_(env.Book().Get<IFormulas>()), buffer_(buffer) {}

void KTokenWriter::Run(TokenSpan tokens, XlsbFormulaKind kind, bool markVolatile) {
  buffer_.Clear();
  rgce_.Reset();
  kind_ = kind;
  volatile_ = markVolatile && !tokens.empty();
  volatileMark_.reset();
  spaceMarksVolatile_ = false;
  keptMarks_.clear();

  revision_.reset();
  if (kind == XlsbFormulaKind::Revision) revision_.emplace(env_, buffer_.rgcb);
  for (const auto& token : tokens) {
    std::visit([this](const auto& value) { Write(value); }, token);
    if (revision_) revision_->EndToken(rgce_.OperandCount());
  }
  // Tokens that leave no operand, or several, are no formula. The buffer has been written to by
  // then, so its content counts only if Run returns.
  if (!tokens.empty() && rgce_.OperandCount() != 1) Throw(kFormulaNotSaved);
  // A name that unites areas, such as the titles to print, announces that its value is a
  // reference that is worked out anew; one that was read has that mark among its tokens.
  const auto* last = tokens.empty() ? nullptr : std::get_if<OperatorToken>(&tokens.back());
  if (kind == XlsbFormulaKind::Name && last && last->code == Operator::Union) {
    rgce_.InsertMemFunc(OperandClass::Reference);
  }
  rgce_.InsertMarks(keptMarks_);
  const bool markedVolatile =
      spaceMarksVolatile_ || std::ranges::any_of(keptMarks_, &KeptMarkToken::marksVolatile);
  // A mark that was read goes back with its own data; a new one is added only if no space or kept
  // mark marks the formula already.
  if (volatileMark_) {
    rgce_.MarkVolatile(volatileMark_->unusedAsRead);
  } else if (volatile_ && !markedVolatile) {
    rgce_.MarkVolatile(0);
  }
}

void KTokenWriter::Write(const SpaceToken& token) {
  spaceMarksVolatile_ |= token.marksVolatile;
  rgce_.AppendSpace(token);
}

void KTokenWriter::Write(const IntegerToken& token) {
  // Ptg::Int holds 16 unsigned bits: 65535 fits, while 65536 and -1 are written as doubles.
  if (token.value < 0 || token.value > UINT16_MAX) {
    return Write(NumberToken{static_cast<double>(token.value)});
  }
  rgce_.Append(Ptg::Int).U16(token.value);
}

void KTokenWriter::Write(const NumberToken& token) { rgce_.Append(Ptg::Num).F64(token.value); }

void KTokenWriter::Write(const BoolToken& token) { rgce_.Append(Ptg::Bool).U8(BoolByte(token)); }

// A text over the limit is cut without an error.
void KTokenWriter::Write(const StringToken& token) {
  rgce_.Append(Ptg::Str).WriteU16WString(
      WStrView(TextToWrite(token)).substr(0, kLongestFormulaString));
}

const WStr& KTokenWriter::TextToWrite(const StringToken& token) const {
  if (!token.textAsRead || token.textAsRead->size() != token.text.size()) return token.text;
  const auto separator = formulas_.ListSeparator();
  // A NUL that was read matches the separator in its place, so an untouched list keeps its NULs.
  // After an edit, or a change of separator, the text itself is written.
  const bool readsSame = std::ranges::equal(
      *token.textAsRead, token.text,
      [&](auto read, auto unit) { return read == unit || (read == u'\0' && unit == separator); });
  return readsSame ? *token.textAsRead : token.text;
}

void KTokenWriter::Write(const ErrorToken& token) {
  rgce_.Append(Ptg::Err).U8(ErrorToBErr(token.code));
}

void KTokenWriter::Write(const PunctuationToken& token) {
  if (token.mark == Punctuation::Parentheses) {
    rgce_.Append(Ptg::Paren, 1);
  } else {
    rgce_.Append(Ptg::MissArg);
  }
}

// The file's jumps count bytes, and are made anew with their call.
void KTokenWriter::Write(const JumpToken&) {}

}  // namespace xlsb
