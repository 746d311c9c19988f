#pragma once

#include "sdk/form_control.h"
#include "sdk/vml_client_data.h"

namespace xlsb {

class KXlsxDrawingHelper;

/// None for a word that names no form control. Case matters.
std::optional<ControlKind> GetControlKindByObjType(WStrView word);

/// A control of the helper's sheet, with those of the settings that its kind has.
FormControl ImportFormControlProps(const KXlsxDrawingHelper& helper, ControlKind kind,
                                   const vml::KVmlControlData& data);

}  // namespace xlsb
