#pragma once

#include "filter/formula/catalogue.h"
#include "filter/formula/decoder.h"
#include "filter/formula/ptg.h"
#include "filter/formula/reference_tokens.h"
#include "filter/formula/revision_extra.h"
#include "filter/formula/token_stack.h"

namespace xlsb {

class KReferenceResolver;

/// The work of KXlsbFormulaDecoder: one pass over a formula's tokens, each of which takes its extra
/// data as it goes. Operands are in token_pass_operands.cpp, calls in token_pass_calls.cpp.
class KTokenPass {
 public:
  explicit KTokenPass(KReferenceResolver& resolver,
                      std::optional<KRevisionExtraReader> revision = {})
      : resolver_(resolver), revision_(revision) {}

  DecodedFormula& Run(ByteView rgce, ByteView rgcb, i32 sheet, FormulaSource source);

  /// The result for a formula that is not worth reading.
  DecodedFormula& Reject();

 private:
  void Reset();
  void Finish();

  /// The first failure holds, and ends the pass.
  void Fail(DecodeFailure failure);

  template <class T>
  void Apply(T&& token, size_t operandCount) {
    if (!stack_.Apply(std::forward<T>(token), operandCount)) Fail(DecodeFailure::Malformed);
  }

  /// Makes `token` the whole formula and ends the pass.
  void EndWith(Token token);

  void ReadToken();
  void ReadUnclassedToken(u8 id);
  void ReadClassedToken(Ptg ptg, OperandClass operandClass);
  void ReadExp();
  void ReadAttr();
  void KeepMark(PtgAttr kind, u16 data);
  void ReadCachedResult(Ptg ptg, OperandClass operandClass);
  void PlaceCachedResults();

  void ReadString();
  void ReadArray(OperandClass operandClass);
  void ReadName(OperandClass operandClass);
  void ReadNameX(OperandClass operandClass);
  void PushName(std::optional<NameToken> name, OperandClass operandClass);
  RefToken ReadCell(RelativeParts relativeParts);
  RefToken ReadArea(RelativeParts relativeParts);
  void PushLocalRef(RefToken ref, OperandClass operandClass);
  void PushPlacesRef(RefToken ref, OperandClass operandClass);
  void ReadDeletedRef(Ptg ptg, OperandClass operandClass);
  RefToken ReadDeletedOperand(bool isArea);
  void ReadRef3d(Ptg ptg, OperandClass operandClass);
  bool ResolveSheets(u16 xtiIndex, RefToken& ref);
  bool AreSheetsValid(const RefToken& ref) const;
  void ReadList();
  void ReadExternalTable(u16 xtiIndex, u16 flags, std::array<u16, 2> columnWords, TableRows rows,
                         OperandClass operandClass);

  void ReadFunc(OperandClass operandClass);
  void ReadFuncVar(OperandClass operandClass);
  void FailUnknownFunction(BiffFunction function);
  void ConvertCall(BiffFunction function, u8 argumentCount, OperandClass operandClass);
  void ConvertUserDefinedCall(u8 operandCount, OperandClass operandClass);
  void ApplyFunction(const FunctionToken& call);

  KReferenceResolver& resolver_;
  /// Takes the place of the indexes in the formulas of a revision log.
  std::optional<KRevisionExtraReader> revision_;
  DecodedFormula result_;
  KTokenStack stack_{result_.tokens};
  FieldCursor rgce_;
  FieldCursor rgcb_;
  i32 sheet_ = kNoSheet;
  FormulaSource source_ = FormulaSource::Cell;
  /// Results and marks that wait for the end of their subexpression, the innermost last.
  struct PendingResult {
    /// The bytes left after the subexpression.
    size_t end;
    /// The operands before it.
    size_t operandCount;
    CachedResultToken token;
  };
  std::vector<PendingResult> cachedResults_;
  /// It takes no place among the operands, and goes in front of the tokens at the end.
  std::optional<VolatileMarkToken> volatileMark_;
  /// As the volatile mark, behind it.
  std::vector<KeptMarkToken> keptMarks_;
};

}  // namespace xlsb
