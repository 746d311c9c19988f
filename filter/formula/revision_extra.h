// The extra data by which a formula of the revision log spells out its books, sheets and names.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/field_writer.h"
#include "sdk/reference_binder.h"

class IBook;

namespace xlsb {

class KXlsbImportContext;
class KXlsbWriterEnv;

/// A 16-bit count, a flag, and the characters, as single bytes when all of them fit.
void AppendXLUnicodeString(FieldWriter& out, WStrView text);

/// Each Read takes one token's extra data from `rgcb`, and has the host bind what it names.
class KRevisionExtraReader {
 public:
  KRevisionExtraReader(KXlsbImportContext& context, IReferenceBinder& binder)
      : context_(context), binder_(binder) {}

  /// Of PtgName and of PtgNameX; none when the data names nothing.
  std::optional<NameToken> ReadName(FieldCursor& rgcb);
  std::optional<NameToken> ReadExternName(FieldCursor& rgcb);

  /// Gives a 3-D reference its book and its sheets; false when the data is malformed.
  [[nodiscard]] bool ReadSheets(FieldCursor& rgcb, RefToken& ref);

  /// What a call of `name` means: the book's own function of that name goes before another book's,
  /// and a function of the Analysis ToolPak is not tied to the ToolPak's file.
  NameToken CalleeOf(const NameToken& name);

 private:
  ReferenceNames ReadBook(FieldCursor& rgcb) const;
  std::optional<WStr> ReadSheetName(FieldCursor& rgcb, u8 itemType) const;

  KXlsbImportContext& context_;
  IReferenceBinder& binder_;
};

/// Appends the extra data of one formula's tokens to `rgcb`.
class KRevisionExtraWriter {
 public:
  KRevisionExtraWriter(KXlsbWriterEnv& env, FieldWriter& rgcb) : env_(env), rgcb_(rgcb) {}

  /// Follows each token, with the number of operands that there are then.
  void EndToken(size_t operandCount);

  void AddExternSheetExtra(const RefToken& ref);

  /// Whether the name takes a PtgNameX and EncodeExternNameRef, not a PtgName and
  /// AddExternNameChunk.
  bool IsExternName(const NameToken& name) const;
  void EncodeExternNameRef(const NameToken& name);
  void AddExternNameChunk(const NameToken& name);
  void AddFunctionName(FunctionId id);

  /// Puts the data of the current token, the name of a call, before that of the call's arguments.
  void MoveBeforeArguments(size_t argumentCount);

 private:
  void AddBook(i32 book);
  void AddSheet(i32 book, i32 sheet);
  /// Another book's sheet without a name is written as a lost one.
  bool HasSheetName(i32 book, i32 sheet) const;
  void AddNameItem(WStrView text);

  KXlsbWriterEnv& env_;
  FieldWriter& rgcb_;
  /// Where the data of each operand begins, and that of the current token.
  std::vector<size_t> operandStarts_;
  size_t tokenStart_ = 0;
};

}  // namespace xlsb
