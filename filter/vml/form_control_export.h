#pragma once

#include <optional>

#include "filter/vml/object_table.h"
#include "sdk/form_control.h"

class WorksheetPart;

namespace xlsb {

class KOoxmlWriteDrawingHelper;

/// Sets the object type and the settings of the control's kind, and returns the same as a record.
/// A kind without a name stays a plain shape, which has no record.
std::optional<FormControlRecord> FillControlData(const KOoxmlWriteDrawingHelper& helper,
                                                 const FormControl& control,
                                                 vml::KVmlClientData& clientData);

/// Adds the part that restates a control's settings.
void WriteFormControlProps(WorksheetPart& sheetPart, const FormControlRecord& record);

}  // namespace xlsb
