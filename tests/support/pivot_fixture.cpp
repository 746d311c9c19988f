/*
 * Builds a workbook with pivot caches and one pivot table from the records in a PivotFixture.
 * MakePivotPackage adds a definition part and a records part for each cache, collects the cache
 * ids and lists them in the workbook at the end. The caches share one definition and one set of
 * rows, and differ in part names and id. Nest pairs begin and end records, while TableField and
 * TableView return a begin record alone, which still needs its end.
 */
#include "tests/support/pivot_fixture.h"

namespace test {
namespace {

Records CacheDefinition(const PivotFixture& fixture) {
  Records fields;
  for (const auto& field : fixture.fields) fields = fields + field;
  // The rId1 in this header stands for the cache's records part, which MakePivotPackage adds as
  // the definition's first relationship. The row count comes from the fixture and is not checked
  // against `rows`.
  const auto header = Record{BrtBeginPivotCacheDef, Hex("050304 11 ffffffff")}
                          .F64(45000.5)
                          .U8(3)
                          .U32(fixture.rowCount)
                          .Text(u"Ann")
                          .Text(u"rId1");
  const auto extension =
      Nest(Record{BrtBeginPCD14}.Zeros(5).U32(fixture.extensionId), {}, BrtEndPCD14);
  return fixture.beforeDefinition +
         Nest(header,
              Nest(Record{BrtBeginPCDSource}.U32(fixture.sourceType).U32(fixture.connectionId),
                   fixture.source, BrtEndPCDSource) +
                  Nest(Record{BrtBeginPCDFields}.U32(fixture.fields.size()), fields,
                       BrtEndPCDFields) +
                  fixture.afterFields + Nest({BrtFRTBegin, Hex("020e0000")}, extension, BrtFRTEnd),
              BrtEndPivotCacheDef);
}

}  // namespace

Records Nest(const Record& begin, const Records& inside, u16 end) {
  return Records{begin} + inside + Records{{end}};
}

Records CacheField(WStrView name, u16 flags, const Records& inside) {
  return Nest(Record{BrtBeginPCDField}.U16(flags).Zeros(18).Text(name), inside, BrtEndPCDField);
}

Records TextField(WStrView name, const std::vector<WStr>& items) {
  Records values;
  for (const auto& item : items) values.push_back(Record{BrtPCDIString}.Text(item));
  return CacheField(
      name, 4, Nest(Record{BrtBeginPCDFAtbl}.U16(0x0B).U32(items.size()), values, BrtEndPCDFAtbl));
}

Record TableField(u32 head, u32 flags, u32 numberFormat) {
  // The number format goes into the record before the flags, against the order of the parameters.
  return Record{BrtBeginSXVD}.U32(head).U32(numberFormat).U32(flags).U32(255).I32(-1);
}

// To find a cache, `cacheId` has to lie between firstCacheId and firstCacheId + cacheCount - 1.
Record TableView(WStrView name, u32 cacheId) {
  return Record{BrtBeginSXView,
                Hex("04414000 f0650b20 df020000 02000403 ffffffff 01000000 00000000")}
      .U32(cacheId)
      .Text(name)
      .Text(u"Values");
}

Package MakePivotPackage(const PivotFixture& fixture) {
  auto package = MakePackage(fixture.workbook);
  const auto definition = CacheDefinition(fixture);
  const auto rows = Nest(Record{BrtBeginPivotCacheRecords}.U32(fixture.rowCount), fixture.rows,
                         BrtEndPivotCacheRecords);
  Records cacheIds;
  for (u32 cache = 0; cache < fixture.cacheCount; ++cache) {
    // Parts are numbered from 1 but ids from firstCacheId: if that is 5 and there are two caches,
    // definition 2 has the id 6.
    const auto number = std::to_string(cache + 1);
    const auto definitionPart = "xl/pivotCache/pivotCacheDefinition" + number + ".bin";
    const auto id =
        package.Add(kWorkbookPart, PartKind::PivotCacheDefinition, definitionPart, definition);
    package.Add(definitionPart, PartKind::PivotCacheRecords,
                "xl/pivotCache/pivotCacheRecords" + number + ".bin", rows);
    cacheIds =
        cacheIds + Nest(Record{BrtBeginPivotCacheID}.U32(fixture.firstCacheId + cache).Text(id), {},
                        BrtEndPivotCacheID);
  }
  package.Add(kSheetPart, PartKind::PivotTable, kPivotTablePart,
              fixture.beforeView + Nest(fixture.view, fixture.table, BrtEndSXView));
  AppendToWorkbook(package, Nest({BrtBeginPivotCacheIDs}, cacheIds, BrtEndPivotCacheIDs));
  return package;
}

void AppendToWorkbook(Package& package, const Records& records) {
  auto workbook = package.RecordsOf(kWorkbookPart);
  // The records go before the last one, because the record that ends the workbook must stay last.
  workbook.insert(workbook.end() - 1, records.begin(), records.end());
  package.Set(kWorkbookPart, workbook);
}

}  // namespace test
