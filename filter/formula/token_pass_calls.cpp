/*
 * Turns the call tokens of a file's formula into host tokens on the token stack. ReadFunc and
 * ReadFuncVar take the function and its argument count from rgce_ and pass both to ConvertCall,
 * which chooses a host function, a built-in call or a user-defined call. A call ends in Apply,
 * which replaces its arguments by one operand, or in Fail, which ends the pass.
 */
#include "filter/formula/reference_resolver.h"
#include "filter/formula/token_pass.h"

namespace xlsb {

void KTokenPass::ReadFunc(OperandClass operandClass) {
  const BiffFunction function{rgce_.U16()};
  if (!IsDefinedFunction(function)) return FailUnknownFunction(function);
  const auto argumentCount = GetFixedArgumentCount(function);
  if (!argumentCount) return Fail(DecodeFailure::WrongArgumentCount);
  ConvertCall(function, *argumentCount, operandClass);
}

void KTokenPass::ReadFuncVar(OperandClass operandClass) {
  const auto argumentCount = rgce_.U8();
  const auto word = rgce_.U16();
  const BiffFunction function{func_var::kNumber.In<u16>(word), func_var::kCommand.In(word)};
  if (GetFunctionName(function).empty()) return FailUnknownFunction(function);
  if (!AcceptsArgumentCount(function, argumentCount)) {
    return Fail(DecodeFailure::WrongArgumentCount);
  }
  ConvertCall(function, argumentCount, operandClass);
}

void KTokenPass::FailUnknownFunction(BiffFunction function) {
  resolver_.NoteUnknownFunction(function);
  Fail(DecodeFailure::UnknownFunction);
}

void KTokenPass::ConvertCall(BiffFunction function, u8 argumentCount, OperandClass operandClass) {
  // Compared with the stack first, since LeadingName subtracts the count from the number of
  // operands without a check.
  if (argumentCount > stack_.OperandCount()) return Fail(DecodeFailure::Malformed);
  if (function == kUserDefinedFunction) return ConvertUserDefinedCall(argumentCount, operandClass);

  const auto id = LookupHostFunctionId(function);
  if (!id) {
    return Apply(resolver_.MakeBuiltinCallToken(function, argumentCount, operandClass),
                 argumentCount);
  }
  const auto* prototype = resolver_.Formulas().FindFunction(*id);
  if (prototype && argumentCount > prototype->maxArguments) {
    return Fail(DecodeFailure::WrongArgumentCount);
  }
  ApplyFunction({*id, argumentCount, operandClass});
}

void KTokenPass::ConvertUserDefinedCall(u8 operandCount, OperandClass operandClass) {
  const auto* name = stack_.LeadingName(operandCount);
  // Something other than a plain name is called, so it stays among the operands and is counted
  // with them.
  if (!name) return ApplyFunction({FunctionId::Lambda, operandCount, operandClass, true});
  if (const auto id = resolver_.FunctionOf(*name); id && KeepsNameOperand(*id)) {
    return ApplyFunction({*id, operandCount, operandClass});
  }

  // The name is one of the operands, so three operands are a call with two arguments. The callee
  // is copied because RemoveLeadingName erases the token that name points to.
  const u8 argumentCount = operandCount - 1;
  const auto callee = revision_ ? revision_->CalleeOf(*name) : *name;
  auto call = resolver_.MakeUdfCallToken(callee, argumentCount, operandClass);
  stack_.RemoveLeadingName(operandCount);
  if (const auto* function = std::get_if<FunctionToken>(&call)) return ApplyFunction(*function);
  Apply(std::move(call), argumentCount);
}

void KTokenPass::ApplyFunction(const FunctionToken& call) {
  if (const auto code = kOperatorFunctions.Forward(call.id); code && call.argumentCount == 1) {
    return Apply(OperatorToken{*code, call.operandClass}, 1);
  }
  Apply(call, call.argumentCount);
  // CloseJumps finds the call at the last operand start, which Apply has just set, so it must come
  // second.
  if (call.id == FunctionId::If || call.id == FunctionId::Choose) stack_.CloseJumps();
}

}  // namespace xlsb
