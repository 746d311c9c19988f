/*
 * Writes the analysis of an autofilter as one future block of nested begin and end records. A
 * header record for the whole comes first, then the categories with their series, then the flat
 * list of entries. Records with a body start through one helper, which puts a blank header word
 * before the fields, while the end records are empty. Either list is left out whole when it has no
 * items, so its begin record never announces a count of zero.
 */
#include "filter/writer/sheet/af_analysis_writer.h"

#include "filter/core/biff12/auto_filter_layout.h"
#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"

namespace xlsb {
namespace {

using namespace analysis_layout;

KXlsbRecordWriter& BeginPrivateRecord(KXlsbRecordWriter& out, RecordType type) {
  return out.BeginRecord(type).U32(frt_header::kBlank);
}

void WriteAnalysisCategory(KXlsbRecordWriter& out, const AfAnalysisCategory& category) {
  // The first byte says whether a title string ends the record, so a title that is present but
  // empty still sets it to 1. A category without a title column writes kNoColumn in that place.
  BeginPrivateRecord(out, BrtBeginAfCategory)
      .U8(category.customTitle.has_value())
      .U16(category.id)
      .U32(category.titleColumn.value_or(kNoColumn))
      .U16(category.series.size());
  if (category.customTitle) out.WriteXLWideString(*category.customTitle);
  out.EndRecord();
  for (const auto& series : category.series) {
    BeginPrivateRecord(out, BrtAfSeries).U32(series.column).U16(series.value).EndRecord();
  }
  out.WriteEmptyRecord(BrtEndAfCategory);
}

void WriteAnalysisCategories(KXlsbRecordWriter& out,
                             std::span<const AfAnalysisCategory> categories) {
  if (categories.empty()) return;
  BeginPrivateRecord(out, BrtBeginAfCategories).U16(categories.size()).EndRecord();
  for (const auto& category : categories) WriteAnalysisCategory(out, category);
  out.WriteEmptyRecord(BrtEndAfCategories);
}

void WriteAnalysisList(KXlsbRecordWriter& out, std::span<const AfAnalysisEntry> entries) {
  if (entries.empty()) return;
  BeginPrivateRecord(out, BrtBeginAfEntries).U16(entries.size()).EndRecord();
  for (const auto& entry : entries) {
    // Only the bits under the mask come from the entry's flag; the others go back as they were
    // read.
    BeginPrivateRecord(out, BrtAfEntry)
        .U32(entry.column)
        .U16(entry.value)
        .U32(KeepUnowned(entry.flagsAsRead, kFlag.Mask(), kFlag.If(entry.flag)))
        .EndRecord();
  }
  out.WriteEmptyRecord(BrtEndAfEntries);
}

}  // namespace

void WriteAnalysis(KXlsbRecordWriter& out, const AfAnalysis& analysis) {
  WriteFutureBlock(out, frt_product::kSuiteVersion, [&] {
    BeginPrivateRecord(out, BrtBeginAfAnalysis)
        .U16(analysis.kind)
        .U32(KeepUnowned(analysis.flagsAsRead, kFlag.Mask(), kFlag.If(analysis.flag)))
        .EndRecord();
    WriteAnalysisCategories(out, analysis.categories);
    WriteAnalysisList(out, analysis.entries);
    out.WriteEmptyRecord(BrtEndAfAnalysis);
  });
}

}  // namespace xlsb
