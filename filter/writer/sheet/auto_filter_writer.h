#pragma once

#include "filter/core/biff12/record_types.h"
#include "sdk/auto_filter.h"

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// A table's sort state stands outside its autofilter, and a custom view has no analysis.
enum class FilterOwner { Sheet, CustomView, Table };

class KAutoFilterWriter {
 public:
  KAutoFilterWriter(KXlsbWriterEnv& env, KXlsbRecordWriter& out) : env_(env), out_(out) {}

  void Write(const AutoFilter& filter, FilterOwner owner);

 private:
  void WriteColumn(u32 index, const FilterColumn& column);

  void WriteFilterByKind(std::monostate) {}
  void WriteFilterByKind(const TopFilter& filter);
  void WriteFilterByKind(const DynamicFilter& filter);
  void WriteFilterByKind(const CustomFilter& filter);
  void WriteFilterByKind(const ValueFilter& filter);
  void WriteFilterByKind(const CellColorFilter& filter);
  void WriteFilterByKind(const FontColorFilter& filter);
  void WriteFilterByKind(const IconFilter& filter);

  void WriteCustomFilters(const CustomFilter& filter, RecordType begin, RecordType item);
  void WriteCondition(const FilterCondition& condition, RecordType type);
  void WriteFallbackCustomFilters();

  /// Around the records of `writeValues`: the begin record, the filter's dates and the end record.
  void WriteValueList(const ValueFilter& filter, auto writeValues);
  void WriteValues(const ValueFilter& filter, RecordType type);
  void WriteDateGroup(const DateGroup& group);

  /// The format has room for one colour or icon, the last. The others go in a list of the suite's.
  void WriteColorFilter(const auto& colors, std::optional<u32> listHeaderAsRead, bool isCellColor,
                        auto appendDxf);
  void WriteOtherItems(RecordType type, const auto& items, std::optional<u32> headerAsRead,
                       auto writeItem);

  WStr FilterValueToText(const Scalar& value) const;

  KXlsbWriterEnv& env_;
  KXlsbRecordWriter& out_;
};

}  // namespace xlsb
