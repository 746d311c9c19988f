#pragma once

#include "sdk/form_control.h"
#include "sdk/vml_client_data.h"

class OpenXmlPart;
class WorksheetPart;

namespace xlsb {

class KXlsxDrawingHelper;

/// A sheet's parts of its form controls' own properties. The sheet part names none of them in a
/// record, so each goes to a control of the object type that it names: the first part of a type
/// to the first such control of the VML, and so on.
class ControlPropertyParts {
 public:
  explicit ControlPropertyParts(const WorksheetPart& sheetPart);

  /// Keeps the first part of the control's object type that no control has, with the control as
  /// it stands now.
  void Attach(WStrView objectType, FormControl& control);

 private:
  /// Null once a control has it.
  std::vector<OpenXmlPart*> parts_;
  std::vector<WStr> objectTypes_;
};

/// None for a word that names no form control. Case matters.
std::optional<ControlKind> GetControlKindByObjType(WStrView word);

/// A control of the helper's sheet, with those of the settings that its kind has.
FormControl ImportFormControlProps(const KXlsxDrawingHelper& helper, ControlKind kind,
                                   const vml::KVmlControlData& data);

}  // namespace xlsb
