// The records of a styles part.
#pragma once

#include "tests/support/package.h"

namespace test {

/// A workbook whose styles part holds only these records between its begin and its end.
Package PackageWithStyles(const Records& records);

/// A plain font of 11 points in the automatic colour.
Record FontRecord(WStrView name);

struct XfFields {
  u32 parent = 0;
  u32 numberFormat = 0;
  u32 font = 0;
  u32 fill = 0;
  u32 border = 0;
  u32 rotation = 0;
  u32 indent = 0;

  /// Locked, and aligned at the bottom.
  u32 flags = 0x1010;
  u32 groups = 0;
};

Record XfRecord(const XfFields& xf);
Records StyleXfs(const std::vector<XfFields>& xfs);
Records CellXfs(const std::vector<XfFields>& xfs);

Record StyleRecord(u32 xf, u32 flags, u32 builtInId, WStrView name, u32 level = 0);

struct XfProp {
  u32 type;
  std::string dataHex;
};

/// A BrtDXF or a BrtDxf14.
Record DxfRecord(const std::vector<XfProp>& props, u16 type = BrtDXF);

}  // namespace test
