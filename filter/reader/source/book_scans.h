// The little that a source needs of a workbook's own parts. A damaged part is thrown.
#pragma once

#include <map>

#include "sdk/token.h"

class OpenXmlPart;

namespace xlsb {

/// The texts, without their runs.
std::vector<WStr> ScanSharedStrings(OpenXmlPart& part);

/// From the index of a cell format to the text of its number format, where that is known.
std::map<u32, WStr> ScanNumberFormats(OpenXmlPart& styles);

struct ScannedWorkbook {
  /// Both in book order.
  std::vector<WStr> sheetNames;
  std::vector<WStr> relationshipIds;

  /// By scope and text in capitals. A formula that is not one constant or one reference into the
  /// workbook itself is #REF!.
  std::map<std::pair<i32, WStr>, Token> names;
};

ScannedWorkbook ScanWorkbook(OpenXmlPart& part);

}  // namespace xlsb
