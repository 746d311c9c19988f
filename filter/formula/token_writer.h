#pragma once

#include "filter/formula/catalogue.h"
#include "filter/formula/encoder.h"
#include "filter/formula/revision_extra.h"
#include "filter/formula/rgce_builder.h"

class IFormulas;

namespace xlsb {

/// The column word of one corner of a reference.
u16 ColumnWord(i32 column, AbsoluteParts absolute);

/// The work of KXlsbFormulaEncoder::Encode. Operands are in token_writer_operands.cpp, calls and
/// operators in token_writer_calls.cpp.
class KTokenWriter {
 public:
  KTokenWriter(KXlsbWriterEnv& env, XlsbFormulaBuffer& buffer);

  /// Replaces the content of the buffer.
  void Run(TokenSpan tokens, XlsbFormulaKind kind, bool markVolatile);

 private:
  void Write(const IntegerToken& token);
  void Write(const NumberToken& token);
  void Write(const BoolToken& token);
  void Write(const StringToken& token);
  /// With the NULs of a list as the file had them, while it reads the same.
  const WStr& TextToWrite(const StringToken& token) const;
  void Write(const ErrorToken& token);
  void Write(const PunctuationToken& token);
  void Write(const JumpToken& token);
  void Write(const SpaceToken& token);
  void Write(const VolatileMarkToken& token) { volatileMark_ = token; }
  void Write(const KeptMarkToken& token) { keptMarks_.push_back(token); }
  void Write(const FunctionToken& token);
  void Write(const RefToken& token);
  void Write(const NameToken& token);
  void Write(const MatrixToken& token) { EncodeMatrix(token); }
  void Write(const UnionToken& token) { EncodeVector(token); }
  void Write(const TableRefToken& token) { EncodeTableRef(token); }
  void Write(const ExternalTableRefToken& token) { EncodeTableRef(token); }
  void Write(const OperatorToken& token) { EncodeOperator(token); }
  void Write(const CachedResultToken& token) { rgce_.InsertCachedResult(token); }

  void EncodeCellRef(const RefToken& cell);
  void EncodeAreaRef(const RefToken& area);

  /// Each writes all of a reference but its rows and columns.
  FieldWriter& BeginRef(const RefPtgs& ptgs, const RefToken& ref);
  FieldWriter& EncodeRef3d(Ptg ptg, const RefToken& ref);

  void EncodeNameRef(const NameToken& name, OperandClass operandClass);
  void EncodeRevisionNameRef(const NameToken& name, OperandClass operandClass);
  void EncodeMatrix(const MatrixToken& token);
  void EncodeVector(const UnionToken& token);
  void EncodeTableRef(const TableRefToken& token);
  void EncodeTableRef(const ExternalTableRefToken& token);

  void EncodeOperator(const OperatorToken& token);
  void EncodeFunction(BiffFunction function, u8 argumentCount, OperandClass operandClass);
  void EncodePrefixedFunction(const FunctionToken& call);
  void EncodeQualifiedNameRef(const NameToken& call);

  /// Ends a call whose name has just been written behind its arguments.
  void EndCallThroughName(u8 argumentCount, OperandClass operandClass);
  void EncodeUserDefinedCall(size_t operandCount, OperandClass operandClass);

  KXlsbWriterEnv& env_;
  const IFormulas& formulas_;
  XlsbFormulaBuffer& buffer_;
  KRgceBuilder rgce_{buffer_.rgce, buffer_.rgcb};
  XlsbFormulaKind kind_ = XlsbFormulaKind::Cell;
  /// Takes the place of the indexes in a formula of the revision log.
  std::optional<KRevisionExtraWriter> revision_;
  bool volatile_ = false;
  /// As the tokens give it: in front of the formula, or in a space.
  std::optional<VolatileMarkToken> volatileMark_;
  bool spaceMarksVolatile_ = false;
  std::vector<KeptMarkToken> keptMarks_;
};

}  // namespace xlsb
