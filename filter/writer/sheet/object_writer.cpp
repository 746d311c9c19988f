/*
 * Writes the sheet's embedded and linked objects, ActiveX controls, form controls and legacy
 * drawings, in two stages. ExportParts creates the separate parts and keeps what identifies them:
 * relationship ids in objects_ and the two VML parts as pointers. The record methods then write
 * those ids into the sheet, so they must come after ExportParts. Lists that are empty and parts
 * that were not made leave no record.
 */
#include "filter/writer/sheet/object_writer.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/object_layout.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/drawing/write_helper.h"
#include "filter/formula/encoder.h"
#include "filter/vml/activex_part.h"
#include "filter/vml/form_control_export.h"
#include "filter/vml/header_footer_pictures.h"
#include "filter/vml/legacy_drawing_export.h"
#include "filter/vml/object_export.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

/// The mode as read, while it still says what the link says: an embedded object has no use for it.
u32 UpdateModeOf(const OleObjectRecord& object) {
  using enum ole_object::UpdateMode;
  // For example, a kept Always with a link that no longer updates always becomes OnCall, while a
  // kept mode other than Always survives as long as the link does not update always. An object
  // without a link keeps the mode it was read with, or gets None.
  const auto& kept = object.updateModeAsRead;
  if (!object.link) return kept.value_or(static_cast<u32>(None));
  const bool keptAlways = kept && ole_object::UpdateMode{*kept} == Always;
  if (kept && keptAlways == object.link->updatesAlways) return *kept;
  return static_cast<u32>(object.link->updatesAlways ? Always : OnCall);
}

}  // namespace

void KObjectWriter::ExportParts() {
  auto& helper = target_.env.DrawingHelper();
  // A sheet's layers of shapes are reached only through a sheet that may change.
  helper.SetSheet(target_.env.Book().Sheet(target_.sheet.Index()));
  // Takes objects_ before the steps below go through it, so it stays first.
  vmlPart_ = ExportSheetVmlDrawing(target_.part, helper, objects_);
  WriteActiveXParts();
  for (const auto& control : objects_.FormControls()) WriteFormControlProps(target_.part, control);
  WriteOleObjectParts();
  headerFooterPart_ = ExportHeaderFooterVml(target_.part, helper);
}

void KObjectWriter::WriteActiveXParts() {
  for (auto* control : objects_.ActiveXControlsInSheetOrder()) {
    auto& part = target_.part.AddActiveXPart();
    // WriteActiveX puts this id into the control's record later.
    control->relId = target_.part.IdOf(part);
    WriteActiveXPart(part, *control);
    WriteObjectImage(control->picture);
  }
}

void KObjectWriter::WriteOleObjectParts() {
  for (auto& object : objects_.OleObjects()) {
    // A linked object gets no part here; its record holds a link formula instead of a relationship
    // id.
    if (!object.link) WriteOleObjectPart(target_.part, object);
    WriteObjectImage(object.picture);
  }
}

/// No record names this relationship, but a sheet is expected to have it.
void KObjectWriter::WriteObjectImage(const Media* picture) const {
  if (!picture) return;
  auto& helper = target_.env.DrawingHelper();
  // The scope makes the sheet's part the one that the helper adds the relationship to, so it must
  // be in place before the call.
  const drawing::PartScope scope(helper, target_.part);
  helper.AddImageRelationship(*picture);
}

void KObjectWriter::WriteLegacyDrawingRecords() const {
  WritePartRecord(BrtLegacyDrawing, vmlPart_);
  WritePartRecord(BrtLegacyDrawingHF, headerFooterPart_);
}

void KObjectWriter::WritePartRecord(RecordType type, const OpenXmlPart* part) const {
  if (part) target_.out.BeginRecord(type).WriteXLWideString(target_.part.IdOf(*part)).EndRecord();
}

void KObjectWriter::WriteObjectRecords() {
  WriteOleObjects();
  WriteActiveXControls();
}

void KObjectWriter::WriteOleObjects() {
  if (objects_.OleObjects().empty()) return;
  target_.out.WriteEmptyRecord(BrtBeginOleObjects);
  for (const auto* object : objects_.OleObjectsInSheetOrder()) WriteOleObject(*object);
  target_.out.WriteEmptyRecord(BrtEndOleObjects);
}

void KObjectWriter::WriteActiveXControls() {
  if (objects_.ActiveXControls().empty()) return;
  target_.out.WriteEmptyRecord(BrtBeginActiveXControls);
  for (const auto* control : objects_.ActiveXControlsInSheetOrder()) WriteActiveX(*control);
  target_.out.WriteEmptyRecord(BrtEndActiveXControls);
}

void KObjectWriter::WriteOleObject(const OleObjectRecord& object) const {
  using namespace ole_object;
  auto& out = target_.out;
  out.BeginRecord(BrtOleObject)
      .U32(object.aspect)
      .U32(UpdateModeOf(object))
      .U32(object.shapeId)
      .U16(KeepUnowned(object.flagsAsRead, kOwned,
                       kLinked.If(object.link.has_value()) | kAutoLoad.If(object.autoLoad)))
      .WriteXLWideString(object.progId);
  // What follows depends on the link, as the kLinked flag above does, so both must go on testing
  // the same thing.
  if (const auto& link = object.link) {
    out.WriteFormula(target_.env.FormulaEncoder().EncodeOleLinkFormula(
        link->className, link->source, link->item, link->updatesAlways));
  } else {
    out.WriteXLWideString(object.relId);
  }
  out.EndRecord();
}

void KObjectWriter::WriteActiveX(const ActiveXRecord& control) const {
  target_.out.BeginRecord(BrtActiveX)
      .U32(control.shapeId)
      .WriteXLWideString(control.relId)
      .WriteXLWideString(control.name)
      .EndRecord();
}

}  // namespace xlsb
