#pragma once

#include "sdk/pivot_source.h"

class OpenXmlPart;

namespace xlsb {

class KXlsbImportContext;
class KXlsbRecordReader;

/// Takes the source that the current record, a BrtBeginPCDSource of `part`, begins.
PivotSource ReadPivotSource(KXlsbImportContext& context, const OpenXmlPart& part,
                            KXlsbRecordReader& records);

}  // namespace xlsb
