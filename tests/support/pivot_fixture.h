// Packages with pivot caches, pivot tables and slicers.
#pragma once

#include "tests/support/workbook_fixture.h"

namespace test {

/// `begin`, what is inside, and an empty `end`.
Records Nest(const Record& begin, const Records& inside, u16 end);

/// A cache field with the flags of its record, and the records inside it.
Records CacheField(WStrView name, u16 flags, const Records& inside);

/// A source field of texts with these shared items, of which there are fewer than four.
Records TextField(WStrView name, const std::vector<WStr>& items);

/// A field of a pivot table on the axes of `head`, with the automatic subtotal or those of `head`.
Record TableField(u32 head = 0x10000100, u32 flags = 0x0004015F, u32 numberFormat = 0);

/// BrtBeginSXView for a table with Excel's usual options.
Record TableView(WStrView name = u"Pivot", u32 cacheId = 0);

struct PivotFixture {
  Records source =
      Nest(Record{BrtBeginPCDSRange, Hex("010000")}.Text(u"Sales"), {}, BrtEndPCDSRange);
  u32 sourceType = 0;
  u32 connectionId = 0;
  std::vector<Records> fields = {TextField(u"Region", {u"North", u"South"})};
  Records afterFields;
  u32 extensionId = 0;

  /// What stands before the cache's definition and before the table's view, such as their uids.
  Records beforeDefinition;
  Records beforeView;

  /// The records of the rows, of which the part announces `rowCount`.
  Records rows = {{BrtPCRRecord, Hex("01000000")}};
  u32 rowCount = 1;

  /// The table on the first sheet, and what is inside it.
  Record view = TableView();
  Records table;

  /// The first cache has the id `firstCacheId`, and the table's relationship the id "rId1".
  WorkbookFixture workbook;
  u32 firstCacheId = 0;

  /// Copies of the cache follow it, with the next ids and numbers in their parts' names.
  u32 cacheCount = 1;
};

inline const std::string kCachePart = "xl/pivotCache/pivotCacheDefinition1.bin";
inline const std::string kCacheRecordsPart = "xl/pivotCache/pivotCacheRecords1.bin";
inline const std::string kPivotTablePart = "xl/pivotTables/pivotTable1.bin";

Package MakePivotPackage(const PivotFixture& fixture = {});

/// Puts records at the end of the workbook part.
void AppendToWorkbook(Package& package, const Records& records);

}  // namespace test
