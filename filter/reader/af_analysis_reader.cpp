/*
 * Reads the analysis block attached to an autofilter. The handler collects the block in analysis_,
 * building each category in category_ until its end record arrives, and touches the filter only at
 * BrtEndAfAnalysis. At that point ApplyAfAnalysis drops what does not fit the filter's columns, so
 * filter.range must be set before reading starts.
 */
#include "filter/reader/af_analysis_reader.h"

#include "filter/core/biff12/auto_filter_layout.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_group.h"

namespace xlsb {
namespace {

using namespace analysis_layout;

// Columns count from 0 within the filter: with a width of 3, columns 0 to 2 stay and 3 is dropped.
// A single series outside removes its whole category, while entries are judged one by one. A
// category without a title column is tested as column 0 and so passes in any filter that has a
// width.
void ApplyAfAnalysis(AfAnalysis analysis, AutoFilter& filter) {
  const auto width = static_cast<u32>(filter.range.Width());
  const auto isOutside = [width](const auto& item) { return item.column >= width; };
  std::erase_if(analysis.categories, [&](const AfAnalysisCategory& category) {
    return category.id == 0 || category.titleColumn.value_or(0) >= width ||
           category.series.empty() || std::ranges::any_of(category.series, isOutside);
  });
  std::erase_if(analysis.entries,
                [&](const AfAnalysisEntry& entry) { return entry.value == 0 || isOutside(entry); });
  filter.analysis = std::move(analysis);
}

class KSheetAFAnalysisHandler : public KXlsbRecordBaseHandler<KSheetAFAnalysisHandler> {
 public:
  KSheetAFAnalysisHandler(KXlsbRecordReader& records, AutoFilter& filter)
      : KXlsbRecordBaseHandler(records), filter_(filter) {}

  static const auto& GetRecordMap() {
    static constexpr auto kHandlers = MakeHandlerMap<KSheetAFAnalysisHandler>({
        {BrtBeginAfAnalysis, &KSheetAFAnalysisHandler::OnBrtBeginAfAnalysis},
        {BrtBeginAfCategory, &KSheetAFAnalysisHandler::OnBrtBeginAfCategory},
        {BrtAfSeries, &KSheetAFAnalysisHandler::OnBrtAfSeries},
        {BrtEndAfCategory, &KSheetAFAnalysisHandler::OnBrtEndAfCategory},
        {BrtAfEntry, &KSheetAFAnalysisHandler::OnBrtAfEntry},
        {BrtEndAfAnalysis, &KSheetAFAnalysisHandler::OnBrtEndAfAnalysis},
    });
    return kHandlers;
  }

  static RecordRange GetRecordRange() { return {BrtBeginAfAnalysis, BrtEndAfAnalysis}; }

  /// Any other record means that the block was cut, and belongs to the autofilter or the sheet.
  static bool Holds(RecordType type) { return type >= BrtBeginAfAnalysis && type <= BrtAfEntry; }

 private:
  /// Steps over the blank header of a record that has at least that size.
  static bool Enter(FieldCursor& fields, size_t size) {
    // The size includes the blank header, so it is compared before the skip. A record that is too
    // short is ignored and does not stop the block.
    if (fields.Left() < size) return false;
    fields.Skip(frt_header::kBlankSize);
    return true;
  }

  void OnBrtBeginAfAnalysis(FieldCursor fields) {
    if (!Enter(fields, kBeginSize)) return;
    analysis_.kind = fields.U16();
    analysis_.flagsAsRead = fields.U32();
    analysis_.flag = kFlag.In(*analysis_.flagsAsRead);
  }

  void OnBrtBeginAfCategory(FieldCursor fields) {
    if (!Enter(fields, kCategorySize)) return;
    // Discards a category that was begun but never ended, so its series do not leak into this one.
    category_ = {};
    const bool hasTitle = fields.U8() != 0;
    category_.id = fields.U16();
    // A negative column stands for no title column; titleColumn then stays empty.
    if (const auto column = fields.I32(); column >= 0) category_.titleColumn = column;
    // The count is not needed, because series are collected until the end record.
    fields.Skip(sizeof(u16));  // the number of series
    if (hasTitle) category_.customTitle = fields.ReadXLWideString();
  }

  void OnBrtAfSeries(FieldCursor fields) {
    if (Enter(fields, kSeriesSize)) category_.series.push_back({fields.U32(), fields.U16()});
  }

  void OnBrtEndAfCategory(FieldCursor) {
    // Leaves category_ empty for the next one. An end record without series before it adds a
    // category that ApplyAfAnalysis removes again.
    analysis_.categories.push_back(std::exchange(category_, {}));
  }

  void OnBrtAfEntry(FieldCursor fields) {
    if (!Enter(fields, kEntrySize)) return;
    // Braces fix the order of the two reads, the u32 before the u16, which function arguments
    // would not.
    auto& entry = analysis_.entries.emplace_back(AfAnalysisEntry{fields.U32(), fields.U16()});
    entry.flagsAsRead = fields.U32();
    entry.flag = kFlag.In(*entry.flagsAsRead);
  }

  void OnBrtEndAfAnalysis(FieldCursor) { ApplyAfAnalysis(std::move(analysis_), filter_); }

  AutoFilter& filter_;
  AfAnalysis analysis_;
  AfAnalysisCategory category_;
};

}  // namespace

void ReadAfAnalysis(KXlsbRecordReader& records, AutoFilter& filter) {
  KSheetAFAnalysisHandler(records, filter).Process();
}

}  // namespace xlsb
