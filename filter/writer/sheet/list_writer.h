#pragma once

#include "filter/writer/sheet/sheet_target.h"

namespace xlsb {

/// Writes what treats ranges of a sheet as lists: its autofilter, its sort and its tables.
class KListWriter {
 public:
  explicit KListWriter(const SheetTarget& target) : target_(target) {}

  void WriteFilterAndSort() const;

  /// The parts of the tables and of the single-cell tables.
  void WriteTableParts();

  /// The records that name the parts of the tables.
  void WriteListParts() const;

 private:
  const SheetTarget& target_;
  std::vector<WStr> tablePartIds_;
};

}  // namespace xlsb
