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

/// The fields of a BrtName.
struct KXlsbNameRecord {
  u32 flags = 0;
  i32 sheetIndex = 0;
  WStr name;
  XlsbFormulaBuffer formula{};
  std::optional<WStr> comment{};
  u8 shortcutKey = 0;
  std::optional<WStr> description{};
  std::optional<WStr> helpTopic{};
};

/// The names of the file being saved: the book's own, and those that formulas turn out to need.
/// A file's name indexes count from 1.
class KNameTable {
 public:
  /// Gives every defined name its index.
  explicit KNameTable(KXlsbWriterEnv& env);

  /// Encodes the names' formulas. Called once, before the sheets.
  void BuildNameTable();

  const DefinedName& HostName(i32 hostIndex) const;

  /// A name that is only mentioned gets its record now. Throws kFormulaNotSaved for one without a
  /// text.
  u32 GetNameIndex(i32 hostIndex);

  /// The hidden name that stands for a function without a number. A new one has the formula
  /// #NAME? when `withFormula` is set, which is what an older version shows for the call.
  u32 GetFunctionNameIndex(FunctionId id, bool withFormula);

  /// One BrtName for each. A name that is asked for after this is not in the file.
  void Write(KXlsbRecordWriter& out) const;

 private:
  void AddNamesOfFunctionsInNames();
  u32 AddDefinedName(i32 hostIndex);
  u32 AddHiddenName(FunctionId id, bool withFormula);
  u32 FindOrAddDefinedName(const WStr& text, u32 flags, bool withFormula);
  u32 Append(KXlsbNameRecord record);

  KXlsbWriterEnv& env_;
  const INames& names_;
  const IFormulas& formulas_;
  std::deque<KXlsbNameRecord> records_;
  /// 0 while a name has no record.
  std::vector<u32> indexesOfHostNames_;
  std::unordered_map<FunctionId, u32> indexesOfFunctions_;
  std::unordered_map<WStr, u32> bookLevelIndexes_;
};

}  // namespace xlsb
