/*
 * Turns the host's real-time topics into nested records: one type, then for each topic its first
 * string, its value, its remaining strings and the cells that use it. Write selects the topics and
 * creates the part, and the visitor picks the value record by the type held.
 */
#include "filter/writer/volatile_deps_writer.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/core/biff12/stored_number.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"
#include "sdk/real_time_data.h"

namespace xlsb {
namespace {

constexpr u32 kRealTimeDataType = 0;

struct TopicValueWriter {
  KXlsbRecordWriter& out;

  /// A topic must have a value, and there is no record for a blank.
  void operator()(std::monostate) const { (*this)(ErrorCode::NotAvailable); }
  void operator()(double value) const {
    out.BeginRecord(BrtVolNum).F64(WithoutNegativeZero(value)).EndRecord();
  }
  void operator()(bool value) const { out.BeginRecord(BrtVolBool).U8(value).EndRecord(); }
  void operator()(const WStr& text) const {
    out.BeginRecord(BrtVolStr).WriteXLWideString(text).EndRecord();
  }
  void operator()(ErrorCode code) const {
    out.BeginRecord(BrtVolErr).U8(ErrorToBErr(code)).EndRecord();
  }
};

}  // namespace

void KVolatileDepsPartWriter::Write(KXlsbWriterEnv& env) {
  std::vector<const RealTimeTopic*> topics;
  for (const auto& topic : env.Book().Get<IRealTimeData>().Topics()) {
    // WriteTopics takes the first string and WriteTopic dereferences the value without a test, so
    // both rely on this filter.
    if (topic.value && !topic.strings.empty() && !topic.cells.empty()) topics.push_back(&topic);
  }
  // Leaving before the part is added keeps an empty part out of the package.
  if (topics.empty()) return;
  KVolatileDepsPartWriter(env.GetWorkbookPart().AddVolatileDependenciesPart()).WriteTopics(topics);
}

void KVolatileDepsPartWriter::WriteTopics(std::span<const RealTimeTopic* const> topics) {
  out_.WriteEmptyRecord(BrtBeginVolDeps);
  out_.BeginRecord(BrtBeginVolType).U32(kRealTimeDataType).EndRecord();
  for (const auto* topic : topics) {
    // Topics with the same first string are not grouped; each gets a main record of its own.
    out_.BeginRecord(BrtBeginVolMain).WriteXLWideString(topic->strings.front()).EndRecord();
    WriteTopic(*topic);
    out_.WriteEmptyRecord(BrtEndVolMain);
  }
  out_.WriteEmptyRecord(BrtEndVolType);
  out_.WriteEmptyRecord(BrtEndVolDeps);
  out_.Finish();
}

void KVolatileDepsPartWriter::WriteTopic(const RealTimeTopic& topic) {
  out_.WriteEmptyRecord(BrtBeginVolTopic);
  std::visit(TopicValueWriter{out_}, *topic.value);
  // The first string is already in the main record. For strings A, B, C the subtopics are B and C;
  // a single string gives none.
  for (const auto& subtopic : std::span(topic.strings).subspan(1)) {
    out_.BeginRecord(BrtVolSubtopic).WriteXLWideString(subtopic).EndRecord();
  }
  for (const auto& [sheet, cell] : topic.cells) {
    out_.BeginRecord(BrtVolRef).I32(cell.row).I32(cell.column).I32(sheet).EndRecord();
  }
  out_.WriteEmptyRecord(BrtEndVolTopic);
}

}  // namespace xlsb
