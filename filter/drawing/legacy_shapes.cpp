/*
 * Sorts shapes by whether a sheet's VML part describes them, whether they are saved there, and
 * whether a drawing has no frame for them. The three public shape tests share the same small
 * helpers, so a change to what counts as VML-only moves all of them together. Nothing here keeps
 * state. What matters is the order of tests inside each function, where an early return settles a
 * shape that a later test would judge differently.
 */
#include "filter/drawing/legacy_shapes.h"

#include <algorithm>

#include "platform/prog_id.h"
#include "sdk/shape.h"

namespace xlsb {
namespace {

// The whole GUID is compared, so classes that differ in a single digit, as 06290BD0 and 06290BD1
// do, each need a row.
constexpr GUID kBlockedClasses[] = {
    "06290BD3-48AA-11D2-8432-006008C3FBFC"_guid,  // ScriptMoniker
    "ECABAFD0-7F19-11D2-978E-0000F8757E2A"_guid,  // SoapActivator
    "ECABB0C7-7F19-11D2-978E-0000F8757E2A"_guid,  // SoapMoniker
    "ECABB0C5-7F19-11D2-978E-0000F8757E2A"_guid,  // PartitionMoniker
    "ECABAFC7-7F19-11D2-978E-0000F8757E2A"_guid,  // QueueMoniker
    "3050F4D8-98B5-11CF-BB82-00AA00BDCE0B"_guid,  // HTMLApplication
    "06290BD0-48AA-11D2-8432-006008C3FBFC"_guid,  // ScripletContext
    "06290BD1-48AA-11D2-8432-006008C3FBFC"_guid,  // ScripletConstructor
    "06290BD2-48AA-11D2-8432-006008C3FBFC"_guid,  // ScripletFactory
    "06290BD4-48AA-11D2-8432-006008C3FBFC"_guid,  // ScripletHostEncode
    "06290BD5-48AA-11D2-8432-006008C3FBFC"_guid,  // ScripletTypeLib
    "06290BD8-48AA-11D2-8432-006008C3FBFC"_guid,  // ScripletHandler_Automation
    "06290BD9-48AA-11D2-8432-006008C3FBFC"_guid,  // ScripletHandler_Event
    "06290BDA-48AA-11D2-8432-006008C3FBFC"_guid,  // ScripletHandler_ASP
    "06290BDB-48AA-11D2-8432-006008C3FBFC"_guid,  // ScripletHandler_Behavior
    "528D46B3-3A4B-4B13-BF74-D9CBD7306E07"_guid,  // XMLFeed
    "AE24FDAE-03C6-11D1-8B76-0080C744F389"_guid,  // Scriptlet
    "25336921-03F9-11CF-8FD0-00AA00686F13"_guid,  // HtmlFile_FullWindowEmbed
    "3050F3D9-98B5-11CF-BB82-00AA00BDCE0B"_guid,  // Mhtmlfile
    "3050F5C8-98B5-11CF-BB82-00AA00BDCE0B"_guid,  // MicrosoftHTADocument6.0
    "2D360200-FFF5-11D1-8D03-00A0C959BC0A"_guid,  // DHTMLEdit.DHTMLEdit.1
    "2D360201-FFF5-11D1-8D03-00A0C959BC0A"_guid,  // DHTMLSafe.DHTMLSafe.1
    "B54F3741-5B07-11CF-A4B0-00AA004A55E8"_guid,  // VBScriptLanguage
    "B54F3742-5B07-11CF-A4B0-00AA004A55E8"_guid,  // VBScriptLanguageAuthoring
    "B54F3743-5B07-11CF-A4B0-00AA004A55E8"_guid,  // VBScriptLanguageEncoding
    "85131631-480C-11D2-B1F9-00C04F86C324"_guid,  // VBScriptHostEncode
    "D27CDB6E-AE6D-11CF-96B8-444553540000"_guid,  // ShockwaveFlashObject
    "D27CDB70-AE6D-11CF-96B8-444553540000"_guid,  // MacromediaFlashFactoryObject
    "DFEAF541-F3E1-4C24-ACAC-99C30715084A"_guid,  // MicrosoftSilverlight
    "233C1507-6A77-46A4-9443-F871F945D258"_guid,  // AdobeShockwavePlayer
    "DF630910-1C1D-11D0-AE36-8C0F5E000000"_guid,  // Pythoncontrol
    "8856F961-340A-11D0-A96B-00C04FD705A2"_guid,  // Shell.Explorer.2
    "25336920-03F9-11CF-8FD0-00AA00686F13"_guid,  // Htmlfile
    "3050F67D-98B5-11CF-BB82-00AA00BDCE0B"_guid,  // MicrosoftHTMLDocumentforPopupWindow
};

// The class is looked up for controls only. An object of another type is saved whatever its prog
// ID says, unless its data is missing.
bool IsSaved(const EmbeddedObject& object) {
  if (object.type != OleObjectType::Control) return object.type != OleObjectType::MissingData;
  const auto classId = CLSIDFromProgID(object.progId);
  // A prog ID that yields no class ID does not hold the control back; only a class found in the
  // list does.
  return !classId || IsClassNotBlocked(*classId);
}

bool IsSaved(const FormControl& control) {
  return control.kind != ControlKind::Edit && control.kind != ControlKind::Dialog;
}

/// A group that a VML part holds is saved there with its members, as it was read.
bool IsVmlGroup(const drawing::AbstractShape& shape) {
  return shape.IsGroup() && shape.HasVmlMarkup();
}

/// A shape of an older file, which no drawing part describes.
bool IsVmlOnly(const drawing::AbstractShape& shape) {
  // Groups and cameras are turned down because the callers test for them separately. Drawing
  // markup does not rule a shape out when its graphic is a LegacyTwin, since that element only
  // stands in for the VML form.
  return shape.HasVmlMarkup() && !shape.IsGroup() && !shape.IsCamera() &&
         (!shape.HasDrawingMarkup() || shape.graphic->kind == drawing::GraphicKind::LegacyTwin);
}

}  // namespace

bool IsClassNotBlocked(const GUID& classId) {
  return std::ranges::count(kBlockedClasses, classId) == 0;
}

bool IsLegacyShape(const drawing::AbstractShape& shape) {
  // Settles every group here, so a script on a group without VML markup does not make it a legacy
  // shape.
  if (shape.IsGroup()) return IsVmlGroup(shape);
  return shape.formControl || shape.object || shape.kind == drawing::ShapeKind::Comment ||
         shape.IsCamera() || shape.script || IsVmlOnly(shape);
}

/// A script does not bring back an object or a control that is left out.
bool IsLegacyExportShape(const drawing::AbstractShape& shape, bool skipCamera) {
  // The object alone decides, ahead of the group, camera and comment tests.
  if (shape.object) return IsSaved(*shape.object);
  if (shape.IsGroup()) return IsVmlGroup(shape);
  // Has to come before the camera, comment and script tests, which would return true for an Edit
  // or Dialog control.
  if (shape.formControl && !IsSaved(*shape.formControl)) return false;
  // A plain camera picture gives true when skipCamera is false. When it is true the picture falls
  // through to IsVmlOnly, which refuses cameras, and gives false; one with a script still gives
  // true.
  if (!skipCamera && shape.IsCamera()) return true;
  if (shape.kind == drawing::ShapeKind::Comment || shape.script) return true;
  return shape.formControl ? IsSaved(*shape.formControl) : IsVmlOnly(shape);
}

bool HasNoTwin(const drawing::AbstractShape& shape) {
  // Controls and objects are excluded from the last case because a frame in the drawing holds
  // their place. HasAnchors relies on this to tell whether a drawing part would be left empty.
  return shape.script || (IsVmlGroup(shape) && !shape.HasDrawingMarkup()) ||
         (IsVmlOnly(shape) && !shape.HasDrawingMarkup() && !shape.formControl && !shape.object);
}

}  // namespace xlsb
