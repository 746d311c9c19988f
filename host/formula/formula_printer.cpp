#include "host/formula/formula_printer.h"

#include "host/formula/function_library.h"
#include "platform/mapping.h"
#include "platform/text.h"

namespace host {
namespace {

constexpr auto kSymbols = MakeMapping<Operator, WStrView>({
    {Operator::Plus, u"+"},          {Operator::Minus, u"-"},
    {Operator::Percent, u"%"},       {Operator::Single, u"@"},
    {Operator::Spill, u"#"},         {Operator::TrimLeading, u".:"},
    {Operator::TrimTrailing, u":."}, {Operator::TrimBoth, u".:."},
    {Operator::Add, u"+"},           {Operator::Subtract, u"-"},
    {Operator::Multiply, u"*"},      {Operator::Divide, u"/"},
    {Operator::Power, u"^"},         {Operator::Concat, u"&"},
    {Operator::Less, u"<"},          {Operator::LessOrEqual, u"<="},
    {Operator::Greater, u">"},       {Operator::GreaterOrEqual, u">="},
    {Operator::Equal, u"="},         {Operator::NotEqual, u"<>"},
    {Operator::Intersect, u" "},     {Operator::Union, u","},
    {Operator::Range, u":"},
});

void ApplyUnary(const OperatorToken& token, WStrView symbol, WStr& operand) {
  switch (token.code) {
    case Operator::Percent:
    case Operator::Spill: operand += symbol; break;
    case Operator::TrimLeading:
    case Operator::TrimTrailing:
    case Operator::TrimBoth:
      if (const auto colon = operand.rfind(u':'); colon != WStr::npos) {
        operand.replace(colon, 1, symbol);
      }
      break;
    default:
      if (!token.implied) operand.insert(0, symbol);
  }
}

/// Each operation is false when operands are missing.
class TextStack {
 public:
  explicit TextStack(const OperandPrinter& printer) : printer_(printer) {}

  WStr Result() { return texts_.size() == 1 ? std::move(texts_.front()) : WStr(); }

  bool operator()(const auto& operand) { return Push(printer_.Text(operand)); }

  bool operator()(const JumpToken&) { return true; }

  bool operator()(const SpaceToken&) { return true; }

  bool operator()(const VolatileMarkToken&) { return true; }

  bool operator()(const KeptMarkToken&) { return true; }

  bool operator()(const CachedResultToken&) { return !texts_.empty(); }

  bool operator()(const PunctuationToken& token) {
    return token.mark == Punctuation::Parentheses ? Call({}, 1) : Push({});
  }

  bool operator()(const OperatorToken& token) {
    if (texts_.size() < (token.IsBinary() ? 2 : 1)) return false;
    const auto symbol = kSymbols.Forward(token.code).value_or(u"");
    if (token.IsBinary()) {
      const auto right = std::move(texts_.back());
      texts_.pop_back();
      texts_.back().append(symbol).append(right);
    } else {
      ApplyUnary(token, symbol, texts_.back());
    }
    return true;
  }

  bool operator()(const NameToken& token) {
    return token.isCall ? Call(printer_.Text(token), token.argumentCount)
                        : Push(printer_.Text(token));
  }

  bool operator()(const FunctionToken& token) {
    if (token.callsFirstArgument || token.id == FunctionId::Let || token.id == FunctionId::Lambda) {
      return CallFirstOperand(token.argumentCount);
    }
    const auto* function = FindPrototype(token.id);
    return Call(function ? WStr(function->name) : u"UDF" + IntToText(static_cast<u16>(token.id)),
                token.argumentCount);
  }

 private:
  bool Push(WStr text) {
    texts_.push_back(std::move(text));
    return true;
  }

  bool Call(WStr text, size_t argumentCount) {
    if (argumentCount > texts_.size()) return false;
    const auto first = texts_.end() - argumentCount;
    text += u'(';
    for (auto argument = first; argument != texts_.end(); ++argument) {
      if (argument != first) text += u',';
      text += *argument;
    }
    texts_.erase(first, texts_.end());
    return Push(std::move(text += u')'));
  }

  bool CallFirstOperand(size_t operandCount) {
    if (operandCount == 0 || operandCount > texts_.size()) return false;
    const auto callee = texts_.end() - operandCount;
    auto text = std::move(*callee);
    texts_.erase(callee);
    return Call(std::move(text), operandCount - 1);
  }

  const OperandPrinter& printer_;
  std::vector<WStr> texts_;
};

}  // namespace

WStr PrintFormula(TokenSpan tokens, const OperandPrinter& operands) {
  TextStack stack(operands);
  for (const auto& token : tokens) {
    if (!std::visit(stack, token)) return {};
  }
  return stack.Result();
}

}  // namespace host
