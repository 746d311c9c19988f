/*
 * Writes operators and calls behind the operands that they take. What has a token of its own in
 * the file is appended directly; other functions are called through a name, which becomes a
 * further operand in front of the arguments and is counted by EncodeUserDefinedCall. Calls also
 * raise volatile_, which KTokenWriter::Run looks at once all tokens are written.
 */
#include "filter/formula/token_writer.h"
#include "filter/writer/name_table.h"
#include "filter/writer/writer_env.h"
#include "sdk/formulas.h"
#include "sdk/names.h"
#include "sdk/results.h"

namespace xlsb {

void KTokenWriter::EncodeOperator(const OperatorToken& token) {
  if (const auto id = kOperatorPtgs.Backward(token.code)) {
    rgce_.Append(*id, token.IsBinary() ? 2 : 1);
    return;
  }
  // In these formulas an implied Single needs no function, as its operand is taken as a value.
  // Elsewhere, or when it is explicit, it is written as a call.
  const bool intersectsByItself =
      kind_ == XlsbFormulaKind::Cell || kind_ == XlsbFormulaKind::Revision;
  if (token.code == Operator::Single && token.implied && intersectsByItself) {
    return rgce_.TakeLastAsValue();
  }
  const auto function = kOperatorFunctions.Backward(token.code);
  if (!function) Throw(kFormulaNotSaved);
  EncodePrefixedFunction({*function, 1, token.operandClass});
}

void KTokenWriter::Write(const FunctionToken& token) {
  if (token.shortSum && token.id == FunctionId::Sum && token.argumentCount == 1) {
    rgce_.Append(Ptg::Attr, 1).U8(PtgAttr::Sum).U16(token.shortSumData);
    return;
  }
  // These calls already have their callee among the operands and in argumentCount, so they are
  // sorted out before the branches that write a function or a name.
  if (token.callsFirstArgument || KeepsNameOperand(token.id)) {
    EncodeUserDefinedCall(token.argumentCount, token.operandClass);
  } else if (const auto function = MapHostFunctionId(token.id)) {
    EncodeFunction(*function, token.argumentCount, token.operandClass);
  } else {
    EncodePrefixedFunction(token);
  }
}

void KTokenWriter::EncodeFunction(BiffFunction function, u8 argumentCount,
                                  OperandClass operandClass) {
  if (!AcceptsArgumentCount(function, argumentCount)) Throw(kFormulaNotSaved);
  if (kind_ == XlsbFormulaKind::Revision) operandClass = GetFunctionReturnClass(function);
  // Comes second, so that a return class of None from the line above becomes Value too.
  if (operandClass == OperandClass::None) operandClass = OperandClass::Value;
  volatile_ |= IsVolatileFunction(function);

  if (GetFixedArgumentCount(function)) {
    if (function == kIfErrorFunction) rgce_.InsertIfErrorJumps();
    rgce_.Append(WithClass(Ptg::Func, operandClass), argumentCount).U16(function.number);
    return;
  }
  // The jumps go in while the arguments are still separate operands, before Append makes one of
  // them.
  if (function == kIfFunction) rgce_.InsertIfJumps(argumentCount);
  if (function == kChooseFunction) rgce_.InsertChooseJumps(argumentCount);
  rgce_.Append(WithClass(Ptg::FuncVar, operandClass), argumentCount)
      .U8(argumentCount)
      .U16(func_var::kNumber.With(function.number) | func_var::kCommand.If(function.isCommand));
}

void KTokenWriter::EncodePrefixedFunction(const FunctionToken& call) {
  const auto* function = formulas_.FindFunction(call.id);
  volatile_ |= function && function->isVolatile;

  // Array formulas count as cells here, though not in EncodeOperator.
  const bool inCell = kind_ == XlsbFormulaKind::Cell || kind_ == XlsbFormulaKind::Array;
  // A revision formula has index 0 here and names the function in its extra data.
  rgce_.Append(Ptg::Name).U32(revision_ ? 0 : env_.Names().GetFunctionNameIndex(call.id, inCell));
  if (revision_) revision_->AddFunctionName(call.id);
  EndCallThroughName(call.argumentCount, call.operandClass);
}

void KTokenWriter::EncodeQualifiedNameRef(const NameToken& call) {
  // The index of a name in another book says nothing about this book's names, so the role is
  // looked up only here.
  if (call.book == kThisBook) {
    const auto& names = env_.Names().HostNames();
    if (names.RoleOf(call.index) == NameRole::BuiltinFunction) {
      const auto function = FindBiffFunction(names.TextOf(call.index));
      if (!function) Throw(kFormulaNotSaved);
      return EncodeFunction(*function, call.argumentCount, call.operandClass);
    }
  }
  EncodeNameRef(call, OperandClass::Reference);
  EndCallThroughName(call.argumentCount, call.operandClass);
}

void KTokenWriter::EndCallThroughName(u8 argumentCount, OperandClass operandClass) {
  // With two arguments, (a, b, name) becomes (name, a, b), a call with three operands. The extra
  // data of a revision moves as well, to stay in the order of the tokens.
  rgce_.MoveBeforeArguments(argumentCount);
  if (revision_) revision_->MoveBeforeArguments(argumentCount);
  EncodeUserDefinedCall(argumentCount + 1, operandClass);
}

void KTokenWriter::EncodeUserDefinedCall(size_t operandCount, OperandClass operandClass) {
  if (!AcceptsArgumentCount(kUserDefinedFunction, operandCount)) Throw(kFormulaNotSaved);
  rgce_.Append(WithClass(Ptg::FuncVar, operandClass), operandCount)
      .U8(operandCount)
      .U16(kUserDefinedFunction.number);
}

}  // namespace xlsb
