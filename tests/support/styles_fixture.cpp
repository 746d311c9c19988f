/*
 * Builds the font, format and style records of a styles part and puts them into an otherwise
 * minimal workbook. Formats refer to fonts, fills, borders and parents by their position in the
 * lists, so a test has to supply the records its indexes count on.
 */
#include "tests/support/styles_fixture.h"

#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

Records XfList(u16 begin, const std::vector<XfFields>& xfs, u16 end) {
  Records records{Record{begin}.U32(xfs.size())};
  for (const auto& xf : xfs) records.push_back(XfRecord(xf));
  return records + Records{{end}};
}

}  // namespace

Package PackageWithStyles(const Records& records) {
  // The default styles go away with the replaced part, so nothing of them is left for `records` to
  // point at.
  auto package = MakePackage();
  package.Set(kStylesPart, Records{{BrtBeginStyleSheet}} + records + Records{{BrtEndStyleSheet}});
  return package;
}

Record FontRecord(WStrView name) {
  // The height comes first, in twentieths of a point: dc00 is 220, or 11 points.
  return Record{BrtFont, Hex("dc00 0000 9001 0000 00 00 00 00 0000000000000000 00")}.Text(name);
}

Record XfRecord(const XfFields& xf) {
  Record record{BrtXF};
  record.U16(xf.parent).U16(xf.numberFormat).U16(xf.font).U16(xf.fill).U16(xf.border);
  return record.U8(xf.rotation).U8(xf.indent).U16(xf.flags).U16(xf.groups);
}

Records StyleXfs(const std::vector<XfFields>& xfs) {
  return XfList(BrtBeginCellStyleXFs, xfs, BrtEndCellStyleXFs);
}

Records CellXfs(const std::vector<XfFields>& xfs) {
  return XfList(BrtBeginCellXFs, xfs, BrtEndCellXFs);
}

Record StyleRecord(u32 xf, u32 flags, u32 builtInId, WStrView name, u32 level) {
  return Record{BrtStyle}.U32(xf).U16(flags).U8(builtInId).U8(level).Text(name);
}

// The size of a property includes the 4 bytes of its own type and size, so 8 bytes of data are
// announced as 12. BrtDxf14 differs only by the four zero bytes in front.
Record DxfRecord(const std::vector<XfProp>& props, u16 type) {
  Record record{type};
  if (type == BrtDxf14) record.U32(0);
  record.Raw("0080 0000").U16(props.size());
  for (const auto& prop : props) {
    const Bytes data = Hex(prop.dataHex);
    record.U16(prop.type).U16(4 + data.size()).Raw(data);
  }
  return record;
}

}  // namespace test
