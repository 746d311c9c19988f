#pragma once

#include "platform/intern_table.h"

class IDataTypes;
class WorkbookPart;

namespace xlsb {

/// The entities that the cells of a save hold, and their data types, in the order of first use.
class KDataTypeTable {
 public:
  explicit KDataTypeTable(const IDataTypes& registry) : registry_(registry) {}

  /// From an entity's place in the host to its place in the file, which is counted from 1.
  u32 AddEntity(u32 entity);

  /// After the sheets. Without entities neither part is written.
  void WriteParts(WorkbookPart& workbook) const;

 private:
  void WriteDataTypes(WorkbookPart& workbook) const;
  void WriteDataTypeEntitys(WorkbookPart& workbook) const;

  const IDataTypes& registry_;
  InternTable<u32> types_;
  InternTable<u32> entities_;
};

}  // namespace xlsb
