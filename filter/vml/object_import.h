// From the records of a sheet's objects to the host's. An object whose data part is missing is of
// the type MissingData.
#pragma once

#include "filter/vml/object_table.h"

class WorksheetPart;

namespace xlsb {

class KXlsxDrawingHelper;

EmbeddedObject ImportOleObject(const WorksheetPart& sheetPart, const OleObjectRecord& record);

/// `links` are those of the control's VML shape.
EmbeddedObject ImportActiveXControl(const KXlsxDrawingHelper& helper,
                                    const WorksheetPart& sheetPart, const ActiveXRecord& record,
                                    const vml::KVmlControlData& links);

}  // namespace xlsb
