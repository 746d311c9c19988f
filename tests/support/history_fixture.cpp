/*
 * Builds a workbook with a revision history and reads the logs back out. Each log is a part of its
 * own that a header record names by relationship id, so the headers are written once every log has
 * been added. HeaderRecord and LogsOf share one byte layout: a change to the fields before the
 * relationship id must be made in both.
 */
#include "tests/support/history_fixture.h"

#include "platform/byte_cursor.h"

namespace test {
namespace {

constexpr std::string_view kLeapDayNoon = "e807 02 1d 0c 22 38 04";

Record HeaderRecord(u32 number, const LogFixture& log, WStrView relationshipId) {
  Record header{BrtRRHeader, Hex("ffffffff 00000000 2000 0000 ffff")};
  header.U32(number).Zeros(12).Raw(kLeapDayNoon).U16(4).U32(log.lowestId).U32(log.highestId);
  // The three tab ids match the three sheets that MakeSharedPackage creates.
  header.Text(u"Bob").Text(relationshipId).U32(3).U16(1).U16(2).U16(3);
  header.U32(log.reviewedIds.size());
  for (const auto id : log.reviewedIds) header.U32(id);
  return header;
}

}  // namespace

Record Revision(u16 record, u32 id, u16 type, u16 flags, u16 sheetId) {
  return Record{record}.U32(0).U32(id).U16(type).U16(flags).U16(sheetId);
}

Records FormulaChange(std::string_view tokensHex, std::string_view extraHex) {
  return {Revision(BrtRRChgCell, 1, 8).U32(0).U32(0).U32(5).Zeros(8),
          CellRecord(BrtFmlaNum, 0).F64(0).U16(0).Formula(tokensHex, extraHex),
          {BrtRREndChgCell}};
}

Record UserRecord(u32 id, WStrView name) {
  return Record{BrtUsr}.U32(id).U32(1).Zeros(12).Raw(kLeapDayNoon).Text(name);
}

Package MakeSharedPackage(const std::vector<LogFixture>& logs) {
  auto package = MakePackage({.sheets = {{u"Jan"}, {u"Feb"}, {u"Mar"}}});
  const u32 count = logs.size();
  Records headers{Record{BrtInfo}.U16(0x0F).U32(count).Zeros(12).U32(1).Zeros(12)};
  // `logs` must not be empty, since the highest id comes from the last log.
  headers.front().U32(logs.back().highestId).U32(count).U16(3).U16(45);
  package.Add(kWorkbookPart, PartKind::RevisionHeaders, kHeadersPart, Records());
  for (u32 number = 1; number <= count; ++number) {
    const auto& log = logs[number - 1];
    // Real files number their logs in any order.
    const auto name = "xl/revisions/revisionLog" + std::to_string(count + 1 - number) + ".bin";
    // With two logs, the first is revisionLog2.bin with rId1 and the second revisionLog1.bin with
    // rId2, so part names do not give the order.
    const auto id =
        package.Add(kHeadersPart, PartKind::RevisionLog, name, log.changes + Records{{BrtEOF}});
    headers.push_back(HeaderRecord(number, log, id));
  }
  package.Set(kHeadersPart, headers + Records{{BrtEOF}});
  package.Add(kWorkbookPart, PartKind::Usernames, kUsersPart,
              Records{Record{BrtCUsr}.U16(1), {BrtBeginUsers}, UserRecord(7, u"Ann"), {BrtEOF}});
  return package;
}

std::vector<Records> LogsOf(const Package& package) {
  std::vector<Records> logs;
  for (const auto& header : AllOf(package.RecordsOf(kHeadersPart), BrtRRHeader)) {
    ByteCursor fields(header.body);
    // The fixed fields take 14 + 16 + 8 + 2 + 4 + 4 = 48 bytes. The user name after them starts
    // with its count of 16-bit units, so Bob takes 4 + 6 bytes.
    fields.Skip(48);
    fields.Skip(fields.U32() * sizeof(char16_t));
    WStr id(fields.U32(), u'\0');
    for (auto& unit : id) unit = fields.U16();
    // These records include the end record, unlike LogFixture::changes.
    logs.push_back(package.RecordsOf(package.LinkOf(kHeadersPart, id).target));
  }
  return logs;
}

}  // namespace test
