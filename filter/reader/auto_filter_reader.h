#pragma once

#include "filter/core/biff12/block_reader.h"
#include "sdk/auto_filter.h"

namespace xlsb {

class KImportedStyles;

/// Reads one autofilter, of a sheet, a table or a custom view.
class KXlsbAutoFilterReader {
 public:
  KXlsbAutoFilterReader(KXlsbRecordReader& records, const KImportedStyles& styles)
      : records_(records), styles_(styles) {}

  /// Reads from the current record, BrtBeginAFilter, to the block's end. None when that record is
  /// too short or its range is off the grid.
  std::optional<AutoFilter> Read();

 private:
  /// What the records of one column have said so far.
  struct ColumnState {
    std::optional<u32> index;
    bool buttonHidden = false;
    std::optional<u32> flags;
    std::optional<DynamicFilter> dynamic;
    std::optional<ValueFilter> values;
    CellColorFilter cellColors;
    FontColorFilter fontColors;
    IconFilter icons;
    std::optional<TopFilter> top;
    std::optional<CustomFilter> custom;
    std::optional<u32> matchBoth;

    ValueFilter& Values() { return values ? *values : values.emplace(); }
    FilterCriteria TakeCriteria();
  };

  void ResetFilterColumn(FieldCursor fields);
  void CommitFilterColumn(FieldCursor fields);

  void OnBrtBeginFilters(FieldCursor fields);
  void OnBrtFilter(FieldCursor fields);
  void OnBrtAFilterDateGroupItem(FieldCursor fields);
  void OnBrtTop10Filter(FieldCursor fields);
  void OnBrtDynamicFilter(FieldCursor fields);
  void OnBrtBeginCustomFilters(FieldCursor fields);
  void ReadCustomFilter(FieldCursor fields);
  void ReadColorFilter(FieldCursor fields);
  void ReadIconFilter(FieldCursor fields);
  void OnEndOfCriteria(FieldCursor) {}
  void ReadSortState(FieldCursor fields);

  // The suite's private records.
  void OnBrtColorFilterList(FieldCursor fields);
  void OnBrtIconFilterList(FieldCursor fields);
  void OnBrtBeginAfAnalysis(FieldCursor fields);
  /// The list's header word; none outside a block of the suite's or when the record is short.
  std::optional<u32> ReadItemList(FieldCursor fields,
                                  void (KXlsbAutoFilterReader::*readItem)(FieldCursor));

  KXlsbRecordReader& records_;
  const KImportedStyles& styles_;
  KBlockReader block_{records_};
  AutoFilter filter_;
  ColumnState column_;
};

}  // namespace xlsb
