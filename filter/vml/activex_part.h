// The part of an ActiveX control, and the binary parts that it relates.
#pragma once

#include "filter/vml/object_table.h"

class OpenXmlPart;

namespace xlsb {

/// Fills in the class id, the persistence, the properties and the binary data.
void ReadActiveXPart(OpenXmlPart& part, ActiveXRecord& record);

void WriteActiveXPart(OpenXmlPart& part, const ActiveXRecord& record);

}  // namespace xlsb
