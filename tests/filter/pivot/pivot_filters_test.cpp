/*
 * Round-trip tests of pivot filters: the records of a filter go into a package among its pivot
 * table's records, the package is opened and saved again, and the filter's block in the saved
 * table is compared with what is expected. Head starts the filter's own record, Filter nests the
 * operands under it, and Saved makes the trip. Since whole records are compared, a flag or number
 * lost on the way fails a test even where the host has no member for it.
 */
#include <gmock/gmock.h>

#include "sdk/pivot_tables.h"
#include "tests/support/pivot_fixture.h"
#include "tests/support/round_trip.h"

namespace test {
namespace {

// The low bits of texts announce strings, and the caller has to append one for each such bit: 4
// goes with one text, 12 = 8 + 4 with two, 7 = 4 + 2 + 1 with three. The high bits of 0xC000
// announce none.
Record Head(u32 type, i32 dataField = -1, u16 texts = 0) {
  return Record{BrtBeginSXFILTER}.U32(0).I32(-1).U32(type).U32(0).U32(3).I32(dataField).I32(-1).U16(
      texts);
}

// The extension goes after the autofilter and before the filter's end record, and the save is
// expected to put it there too.
Records Filter(const Record& head, const Records& operands, const Records& extension = {}) {
  const auto column = Nest(Record{BrtBeginFilterColumn}.Zeros(6), operands, BrtEndFilterColumn);
  return Nest(head, Nest(Record{BrtBeginAFilter}.Zeros(16), column, BrtEndAFilter) + extension,
              BrtEndSXFilter);
}

Records Custom(bool both, const Records& conditions) {
  return Nest(Record{BrtBeginCustomFilters}.U32(both), conditions, BrtEndCustomFilters);
}

Record Number(u8 op, double value) { return Record{BrtCustomFilter}.U8(4).U8(op).F64(value); }
// A text condition still holds the eight bytes of the number, as zero, and its string follows
// them.
Record Text(u8 op, WStrView text) { return Record{BrtCustomFilter}.U8(6).U8(op).F64(0).Text(text); }

Records Saved(const Records& filter) {
  return Block(Resave(MakePivotPackage({.table = filter})).RecordsOf(kPivotTablePart),
               BrtBeginSXFILTER, BrtEndSXFilter);
}

TEST(PivotFilter, EachFamilyComesBackAsItWas) {
  const auto wholeDay =
      Nest({BrtFRTBegin, Hex("020e0000")}, {{BrtSxFilter15, Hex("01")}}, BrtFRTEnd);
  const Records kFilters[] = {
      Filter(Head(2, 1), {Record{BrtTop10Filter}.U8(7).F64(20).F64(20)}),
      // A top ten percent that last cut at a value of its own, with flags that no member says in
      // both records.
      Filter(Head(2, 1, 0xC000), {Record{BrtTop10Filter}.U8(0x0F).F64(10).F64(1234.5)}),
      Filter(Head(4, -1, 4).Text(u"a"),
             Nest(Record{BrtBeginFilters}.Zeros(8), {Record{BrtFilter}.Text(u"a")}, BrtEndFilters)),
      Filter(Head(7, -1, 4).Text(u"a"), Custom(false, {Text(5, u"a*")})),
      Filter(Head(10, -1, 4).Text(u"abc"), Custom(false, {Text(2, u"*abc*")})),
      Filter(Head(17, -1, 12).Text(u"a").Text(u"m"), Custom(false, {Text(1, u"a"), Text(4, u"m")})),
      Filter(Head(23, 0), Custom(false, {Number(3, 9.5)})),
      Filter(Head(29), Custom(true, {Number(6, 45000), Number(3, 45100)}), wholeDay),
      Filter(Head(37), {Record{BrtDynamicFilter}.U32(15).U8(0).F64(45000).F64(45031)}),
      Filter(Head(61), {Record{BrtDynamicFilter}.U32(39).Zeros(17)}),
      // The flags between the period and its bounds, as a file had them.
      Filter(Head(32), {Record{BrtDynamicFilter}.U32(10).U8(0xBE).F64(45000).F64(45001)}),
      Filter(Head(64), Custom(false, {Number(6, 45000)})),
  };
  for (const auto& filter : kFilters) EXPECT_EQ(Saved(filter), filter);
}

TEST(PivotFilter, KeepsItsNameDescriptionAndOperandAndTakesItsLabelFromItsOwnRecord) {
  EXPECT_EQ(Saved(Filter(Head(13, -1, 7).Text(u"name").Text(u"about").Text(u"10"),
                         Custom(false, {Number(6, 10)}))),
            Filter(Head(13, -1, 7).Text(u"name").Text(u"about").Text(u"10"),
                   Custom(false, {Number(6, 10)})));
  // Read with the label b and the operand a, the filter is saved with b in both.
  EXPECT_EQ(Saved(Filter(Head(13, -1, 4).Text(u"b"), Custom(false, {Text(6, u"a")}))),
            Filter(Head(13, -1, 4).Text(u"b"), Custom(false, {Text(6, u"b")})));
}

TEST(PivotFilter, KeepsItsPlaceInTheOrderOfEvaluationAndTheFieldsOfACube) {
  // Written out because Head fixes the numbers that matter here: where it has -1, 0 and -1, this
  // record has 2, -1 and 5.
  const auto head =
      Record{BrtBeginSXFILTER}.U32(0).I32(2).U32(1).I32(-1).U32(3).I32(0).I32(5).U16(0);
  const auto filter = Filter(head, {Record{BrtTop10Filter}.U8(5).F64(20).F64(20)});
  EXPECT_EQ(Saved(filter), filter);
}

TEST(PivotFilter, KeepsTheUidOfTheAutofilterOfItsOperands) {
  // As Excel writes it, between the filter's own record and the autofilter.
  const Records uid{{BrtACBegin, Hex("0100 00100080")}, Record{BrtUid}.U8(9).Zeros(15), {BrtACEnd}};
  auto filter = Filter(Head(2, 1), {Record{BrtTop10Filter}.U8(7).F64(10).F64(10)});
  filter.insert(filter.begin() + 1, uid.begin(), uid.end());
  EXPECT_EQ(Saved(filter), filter);
}

}  // namespace
}  // namespace test
