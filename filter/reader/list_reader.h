#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"

namespace xlsb {

/// The records of a sheet that treat ranges as lists: its autofilter, its sort, its table parts.
class KListReader {
 public:
  explicit KListReader(const SheetSource& source) : source_(source) {}

  bool Offer();
  /// The uid of the autofilter that follows.
  void SetFilterUid(std::optional<GUID> uid) { filterUid_ = uid; }

  /// Puts the sheet's tables, which were read before it, in the order of its records.
  void ReadTables();

 private:
  void OnBrtBeginAFilter(FieldCursor fields);
  void OnBrtBeginSortState(FieldCursor fields);
  void OnBrtListPart(FieldCursor fields);

  const SheetSource& source_;
  std::vector<WStr> tablePartIds_;
  std::optional<GUID> filterUid_;
};

}  // namespace xlsb
