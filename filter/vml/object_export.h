// From the host's objects to the records that their parts are written from.
#pragma once

#include "filter/vml/object_table.h"

class OpenXmlPart;
class WorksheetPart;

namespace xlsb {

/// All but the shape's id and preview. Throws E_FAIL for an embedded object without data.
OleObjectRecord PersistOleObject(const EmbeddedObject& object);

/// All but the shape's id, name and preview. Throws E_FAIL for a storage without data.
ActiveXRecord PersistActiveXControl(const EmbeddedObject& control);

/// Adds the part of an embedded object, and sets the record's relationship id.
void WriteOleObjectPart(WorksheetPart& sheetPart, OleObjectRecord& record);

}  // namespace xlsb
