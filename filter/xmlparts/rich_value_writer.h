#pragma once

#include <initializer_list>

#include "filter/xmlparts/rich_value.h"
#include "platform/intern_table.h"
#include "sdk/cell_value.h"
#include "sdk/range.h"

class IStrings;
class WorkbookPart;

namespace xlsb {

/// The rich values of a save. Equal errors share one; each is known by its place counted from 1,
/// which is also the index of its block of value metadata.
class KRichValueErrorTable {
 public:
  /// The texts of `strings` name the fields of field errors.
  explicit KRichValueErrorTable(const IStrings& strings) : strings_(strings) {}

  /// None for an error that its classic code says all about. `spill` is what the cell's array would
  /// cover.
  std::optional<u32> AddErrorValue(const ErrorValue& error, const CellRange& spill);

  /// For a cell that holds the entity at that place in the file.
  u32 AddDataTypeError(u32 entity);

  u32 ValueCount() const { return values_.Size(); }

  /// After the sheets. Without values neither part is written.
  void WriteParts(WorkbookPart& workbook) const;

 private:
  /// The keys must ascend by name.
  u32 AddValue(WStrView type, std::initializer_list<std::pair<WStrView, RichValueVariant>> fields);

  WStr FieldOf(const ErrorValue& error) const;
  void WriteRichValueStructures(WorkbookPart& workbook) const;
  void WriteRichValueData(WorkbookPart& workbook) const;

  const IStrings& strings_;
  InternTable<RichValueStructure> structures_;
  InternTable<RichValue> values_;
};

}  // namespace xlsb
