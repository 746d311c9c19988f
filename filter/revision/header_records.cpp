/*
 * Turns the two records of the headers part into structs and back. Each reader checks that the
 * fixed part is there and then takes the fields in the order in which its writer puts them, so the
 * two sides must change together. Flag words are kept as read, and the writers pass them to
 * KeepUnowned along with the bits that the structs own.
 */
#include "filter/revision/header_records.h"

#include <algorithm>
#include <set>

#include "filter/core/biff12/record_writer.h"
#include "filter/revision/revision_fields.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

/// A count of items that must all be there.
u32 WholeCount(FieldCursor& fields, size_t itemSize) {
  const auto count = fields.U32();
  // Dividing avoids an overflow, and the test comes before the caller sizes its list by the count.
  // With 10 bytes left and items of 4, a count of 2 passes and 3 throws.
  if (count > fields.Left() / itemSize) Throw(kDamagedPart);
  return count;
}

}  // namespace

void LogSummary::Add(const RevisionPrefix& change) {
  // An id of 0 must not reach the minimum below, where 0 means that no id has come yet. Ids 0, 7
  // and 5 give the range 5 to 7.
  if (change.id == 0) return;
  lowestId = lowestId == 0 ? change.id : std::min(lowestId, change.id);
  highestId = std::max(highestId, change.id);
  if (change.reviewed) reviewedIds.push_back(change.id);
}

HeadersInfo ReadHeadersInfo(FieldCursor fields) {
  // Without it a save would start the history's numbers and GUIDs afresh.
  if (fields.Left() < rr_info::kSize) Throw(kDamagedPart);
  HeadersInfo info;
  info.flagsAsRead = fields.U16();
  info.hasDiskRevisions = rr_info::kDiskRevisions.In(*info.flagsAsRead);
  info.lastHeader = fields.Guid();
  info.rootHeader = fields.Guid();
  info.lastRevisionId = fields.U32();
  info.version = fields.U32();
  info.optionsAsRead = fields.U16();
  DecodeFlags(*info.optionsAsRead, rr_info::kOptions, info);
  info.daysKept = fields.U16();
  return info;
}

void WriteHeadersInfo(KXlsbRecordWriter& out, const HeadersInfo& info) {
  out.BeginRecord(BrtInfo)
      .U16(KeepUnowned(info.flagsAsRead, rr_info::kOwnedFlags,
                       rr_info::kAlwaysSet | rr_info::kDiskRevisions.If(info.hasDiskRevisions)))
      .Guid(info.lastHeader)
      .Guid(info.rootHeader)
      .U32(info.lastRevisionId)
      .U32(info.version)
      .U16(KeepUnowned(info.optionsAsRead, rr_info::kOwnedOptions,
                       EncodeFlags(info, rr_info::kOptions)))
      .U16(info.daysKept)
      .EndRecord();
}

HeaderEntry ReadHeaderEntry(FieldCursor fields) {
  // A header names its log, so one that does not read whole would lose the log without a word.
  if (fields.Left() < rr_header::kSize) Throw(kDamagedPart);
  HeaderEntry entry;
  auto& [header, summary, relationshipId] = entry;
  header.prefix = ReadPrefix(fields);
  header.guid = fields.Guid();
  header.date = ReadXlsbDateTime(fields);
  header.maxSheetId = fields.U16();
  summary.lowestId = fields.U32();
  // Keeps the range in order: 9 and 4 in the record become 9 to 9.
  summary.highestId = std::max(summary.lowestId, fields.U32());
  header.userName = fields.ReadXLWideString();
  relationshipId = fields.ReadXLWideString();
  header.sheetIds.resize(WholeCount(fields, sizeof(u16)));
  for (auto& id : header.sheetIds) id = fields.U16();
  summary.reviewedIds.resize(WholeCount(fields, sizeof(u32)));
  for (auto& id : summary.reviewedIds) id = fields.U32();
  if (fields.Overran()) Throw(kDamagedPart);
  return entry;
}

void WriteHeaderEntry(KXlsbRecordWriter& out, const HeaderEntry& entry) {
  const auto& [header, summary, relationshipId] = entry;
  WritePrefix(out.BeginRecord(BrtRRHeader), header.prefix, RevisionType::Header)
      .Guid(header.guid)
      .Write(DateToXlsbDateTime(header.date))
      .U16(header.maxSheetId)
      .U32(summary.lowestId)
      .U32(summary.highestId)
      .WriteXLWideString(header.userName)
      .WriteXLWideString(relationshipId);
  out.U32(header.sheetIds.size());
  for (const auto id : header.sheetIds) out.U16(id);
  // The set sorts the ids and drops repeats: 7, 3, 7 is written as the count 2, then 3 and 7.
  const std::set<u32> reviewed(summary.reviewedIds.begin(), summary.reviewedIds.end());
  out.U32(reviewed.size());
  for (const auto id : reviewed) out.U32(id);
  out.EndRecord();
}

}  // namespace xlsb
