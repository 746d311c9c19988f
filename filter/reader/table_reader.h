// Table parts are read before any sheet and any name's formula, since formulas refer to them.
#pragma once

#include <unordered_map>

#include "platform/types.h"

class OpenXmlPart;
class WorksheetPart;
struct Table;

namespace xlsb {

class KXlsbImportContext;
struct SheetSource;

/// The tables that have been read, by their part.
class KImportedTables {
 public:
  explicit KImportedTables(KXlsbImportContext& context) : context_(context) {}

  /// Adds the tables of one sheet to the book. Throws E_INVALIDARG for a table off the grid, and
  /// kDamagedPart for one without its end.
  void ReadTableParts(i32 sheet, const WorksheetPart& sheetPart);

  /// Null for a part that held no table.
  const Table* Find(const OpenXmlPart& part) const;

 private:
  KXlsbImportContext& context_;
  std::unordered_map<const OpenXmlPart*, const Table*> tables_;
};

/// Reads the cells of a sheet that are bound to XML maps.
void ReadSingleCellTables(const SheetSource& source);

}  // namespace xlsb
