#pragma once

#include <deque>
#include <unordered_map>

#include "filter/core/biff12/formula_buffer.h"
#include "sdk/function_id.h"

struct DefinedName;
class IFormulas;
class INames;

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// The names of the file being saved: the book's own, and those that formulas turn out to need.
/// A file's name indexes count from 1.
class KNameTable {
 public:
  /// Gives every defined name its index.
  explicit KNameTable(KXlsbWriterEnv& env);

  /// Encodes the names' formulas. Called once, before the sheets.
  void BuildNameTable();

  const INames& HostNames() const { return names_; }

  /// A name that is only mentioned gets its record now. Throws kFormulaNotSaved for one without a
  /// text.
  u32 GetNameIndex(i32 hostIndex);

  /// The hidden name that stands for a function without a number. A new one has the formula
  /// #NAME? when `withFormula` is set, which is what an older version shows for the call.
  u32 GetFunctionNameIndex(FunctionId id, bool withFormula);

  /// One BrtName for each. A name that is asked for after this is not in the file.
  void Write(KXlsbRecordWriter& out) const;

 private:
  static constexpr u32 kNone = UINT32_MAX;

  /// A BrtName in a few words, since a book may have hundreds of thousands: the rest of its fields
  /// come from the host's name, or from a name that the save makes.
  struct Record {
    u32 flags = 0;
    /// The host's name, or kNone for one in madeNames_.
    u32 hostIndex = kNone;
    u32 madeName = kNone;
    /// Where its tokens and then their extra data lie in formulaBytes_.
    u32 formulaStart = 0;
    u32 rgceSize = 0;
    u32 rgcbSize = 0;
  };

  void AddNamesOfFunctionsInNames();
  u32 AddDefinedName(i32 hostIndex);
  u32 AddHiddenName(FunctionId id, bool withFormula);
  u32 FindOrAddDefinedName(const WStr& text, u32 flags, bool withFormula);
  u32 Append(Record record);
  void SetFormula(Record& record, const XlsbFormulaBuffer& formula);

  KXlsbWriterEnv& env_;
  const INames& names_;
  const IFormulas& formulas_;
  std::deque<Record> records_;
  /// The texts of the book-level names that the save makes, with their records.
  std::deque<WStr> madeNames_;
  std::unordered_map<WStr, u32> indexesOfMadeNames_;
  /// The encoded formulas of all records, one after the other.
  Bytes formulaBytes_;
  /// 0 while a name has no record.
  std::vector<u32> indexesOfHostNames_;
  std::unordered_map<FunctionId, u32> indexesOfFunctions_;
};

}  // namespace xlsb
