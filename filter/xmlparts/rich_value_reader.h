#pragma once

#include "filter/xmlparts/rich_value.h"
#include "sdk/cell_value.h"
#include "sdk/range.h"

class WorkbookPart;

namespace xlsb {

class KXlsbImportContext;

/// The rich values of the file being read, by their place in their part. One that is malformed, or
/// is no error, is dropped but keeps its place; its cell then keeps its classic error.
class KRichValueTable {
 public:
  /// Reads the structures and the values, and the data types and entities that these refer to.
  void Read(const WorkbookPart& workbook, KXlsbImportContext& context);

  /// None unless the value is an error that the host knows.
  std::optional<ErrorValue> MakeErrorToken(u32 place) const;

  /// None unless the value stands for an entity that the host has accepted.
  std::optional<DataTypeValue> FindEntity(u32 place) const;

  /// What an array would cover, were it not for the spill error at `place`.
  CellRange SpillRange(u32 place, CellRange array) const;

 private:
  /// The keys that errors have. Those that a value lacks are 0.
  struct Entry {
    bool isSuiteError = false;
    i64 errorType = 0;
    i64 subType = 0;
    i64 columnOffset = 0;
    i64 rowOffset = 0;
    i64 entity = 0;
    bool propagated = false;
    StringId field = kNoFieldName;
  };

  class KRichValuePartHandler;

  const Entry* Find(u32 place) const;

  std::vector<std::optional<Entry>> values_;
  /// From a place in the part of entities to the host's.
  std::vector<std::optional<u32>> entities_;
};

}  // namespace xlsb
