// Shared workbooks, around the records of their logs.
#pragma once

#include "tests/support/workbook_fixture.h"

namespace test {

inline const std::string kHeadersPart = "xl/revisions/revisionHeaders.bin";
inline const std::string kUsersPart = "xl/revisions/userNames.bin";

struct LogFixture {
  /// Without the end record.
  Records changes;
  u32 lowestId = 0;
  u32 highestId = 0;
  std::vector<u32> reviewedIds;
};

/// The start of a change's record, on the sheet with the tab id `sheetId`.
Record Revision(u16 record, u32 id, u16 type, u16 flags = 0, u16 sheetId = 1);

/// The change that puts a formula into the empty cell A1.
Records FormulaChange(std::string_view tokensHex, std::string_view extraHex = {});

/// A user who has had the workbook open since 29 February 2024, 12:34:56.
Record UserRecord(u32 id, WStrView name);

/// The sheets are Jan, Feb and Mar, and the one user is Ann. Log n, counted from 1, has a GUID
/// that begins with n, and Bob has saved it at the time when Ann came.
Package MakeSharedPackage(const std::vector<LogFixture>& logs);

/// The records of each log, in the order of the headers.
std::vector<Records> LogsOf(const Package& package);

}  // namespace test
