/*
 * Turns one parsed VML shape at a time into a shape of the sheet. A note becomes the comment of
 * its cell; another shape looks up its number in the shared index and completes the twin found
 * there, or is made new. Its ActiveX, OLE or form control data is attached first, because the
 * steps for text, links, id and outline depend on it. A null result means that the shape was not
 * imported. OnShapeCreated has to follow AcceptShape, since it works from the id and anchor set
 * there.
 */
#include "filter/vml/sheet_adaptor.h"

#include "filter/core/import_context.h"
#include "filter/drawing/anchor_box.h"
#include "filter/drawing/read_helper.h"
#include "filter/vml/form_control_import.h"
#include "filter/vml/geometry.h"
#include "filter/vml/object_import.h"
#include "filter/vml/script.h"
#include "filter/vml/shape_id.h"
#include "filter/vml/shape_index_map.h"
#include "filter/vml/text_box_import.h"
#include "platform/text.h"
#include "sdk/comments.h"
#include "sdk/drawing.h"
#include "sdk/hyperlinks.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;
using drawing::ShapeKind;
using vml::KVmlShape;

bool IsNoteShape(const KVmlShape& shape) {
  return shape.clientData && EqualsNoCase(shape.clientData->objType, vml::object_type::kNote);
}

// The group test comes first, so a group stays one whatever its `spt` is.
ShapeKind KindOf(const KVmlShape& source) {
  if (source.catalog == vml::ShapeCatalog::Group) return ShapeKind::Group;
  return source.spt == vml::spt::kPictureFrame ? ShapeKind::Picture : ShapeKind::Shape;
}

/// States what may be drawn of a control's outline, where neither it nor its type does.
void NormalizeControlShape(KVmlShape& source, const AbstractShape& shape) {
  const bool isActiveX = shape.object && shape.object->type == OleObjectType::Control;
  if (!isActiveX && !shape.formControl) return;

  const auto ofType = source.shapeType ? source.shapeType->path : vml::KVmlPath();
  const auto state = [&](std::optional<bool> vml::KVmlPath::*flag, bool value) {
    // A flag that the shape or its type states is left alone, even if it is false. Without a type,
    // only the shape's own flags count.
    if (!(source.path.*flag).has_value() && !(ofType.*flag).has_value()) source.path.*flag = value;
  };
  // An ActiveX control has no form control kind, so its outline, shadow and fill all default to
  // not drawn.
  const bool outlined = shape.formControl && IsChoice(shape.formControl->kind);
  state(&vml::KVmlPath::extrusionOk, false);
  state(&vml::KVmlPath::strokeOk, outlined);
  state(&vml::KVmlPath::shadowOk, outlined);
  state(&vml::KVmlPath::fillOk, outlined);
}

/// A shape without a twin has its transform from its anchor. So the members of a group are placed
/// in the coordinates of the sheet.
void RefreshShapePropertyData(AbstractShape& shape, const ISheetMetrics& metrics) {
  if (shape.HasDrawingMarkup()) return;
  const auto box = AnchorBox(shape.anchor, metrics);
  // With `childFrame` equal to `rect` the group neither shifts nor scales its members: a member at
  // x = 100 lies at x = 100 on the sheet.
  shape.transform = {.rect = box, .childFrame = box};
}

}  // namespace

YqDomDgAdaptor::YqDomDgAdaptor(KXlsxDrawingHelper& helper, const WorksheetPart& sheetPart,
                               const KIOObjTable& objects, KShapeIndexMap& shapes)
    : KDgAdaptorBase(helper, helper.Sheet().Get<ISheetDrawing>().Layer()),
      sheetPart_(sheetPart),
      objects_(objects),
      shapes_(shapes),
      controlParts_(sheetPart) {}

AbstractShape* YqDomDgAdaptor::AcceptShape(KVmlShape& source, AbstractShape* parent) {
  helper_.Context().ThrowIfCancelled();
  auto* shape = IsNoteShape(source) ? ImportComment(source) : ImportVmlShape(source, parent);
  if (shape) {
    // Shapes that were not imported take no place, so the places run 0, 1, 2 without gaps in the
    // order of acceptance.
    shape->vmlPlace = nextVmlPlace_++;
    // A member that a drawing has placed is where its groups put it.
    const auto anchor = shape->IsChild() && shape->HasDrawingMarkup()
                            ? AnchorOfMember(*shape, helper_.Metrics())
                            : shape->anchor;
    // The export compares these corners with the current ones to see whether the shape has moved.
    // While they match, it keeps the style and client anchor that were read.
    shape->vmlCorners = {anchor.from, anchor.to};
  }
  return shape;
}

void YqDomDgAdaptor::OnShapeCreated(AbstractShape& shape) {
  // Works on the id's position within its block, so the id must have been assigned by now.
  shape.CheckName(shape.Id() % IShapeIds::kBlockSize);
  RefreshShapePropertyData(shape, helper_.Metrics());
}

/// Of two notes on one cell the first holds.
AbstractShape* YqDomDgAdaptor::ImportComment(const KVmlShape& source) {
  auto& comments = helper_.Sheet().Get<IComments>();
  const auto cell = source.clientData->cell;
  // The search has to come before FindOrCreate, or a second note would overwrite the comment that
  // is already on the cell.
  if (!cell.IsOnGrid() || comments.Find(cell)) return nullptr;

  auto& shape = comments.FindOrCreate(cell);
  shape.hidden = !source.clientData->visible;
  ApplyVmlClientDataAnchor(helper_, source, shape.anchor);
  ImportContent(source, shape);
  AssignShapeId(helper_.GetBook(), shape, source.indexId);
  return &shape;
}

AbstractShape* YqDomDgAdaptor::ImportVmlShape(KVmlShape& source, AbstractShape* parent) {
  const auto key = source.indexId;
  auto* twin = key ? shapes_.GetEntry2(static_cast<i32>(*key)) : nullptr;
  // A removed number is refused before anything is created, so its VML shape does not come back as
  // a new one without a twin.
  if (key && shapes_.IsRemoved(static_cast<i32>(*key))) return nullptr;
  // A shape that already has VML markup stays as it is; a second VML shape under its number adds
  // nothing.
  if (twin && twin->HasVmlMarkup()) return nullptr;

  auto& shape = twin ? *twin : canvas_.CreateShape(KindOf(source), parent);
  ImportVmlObject(source, shape);
  const bool isVml = shape.formControl || shape.object;
  if (!twin) {
    ApplyVmlClientDataAnchor(helper_, source, shape.anchor);
    // A new shape is entered too, so that a later one with the same number meets it. A group is
    // not entered and never serves as a twin through this path.
    if (key && !shape.IsGroup()) shapes_.SetEntry2(static_cast<i32>(*key), shape);
  } else if (isVml) {
    // Only the placement comes from the VML here; the corners of the twin stay those of its
    // drawing.
    shape.anchor.placement = PlacementOf(source);
    // A drawing hides the twin from readers that would show it beside the VML shape.
    shape.hidden = false;
  }
  ImportContent(source, shape);
  // A plain twin keeps the id of its drawing. The assignment must follow ImportVmlObject, which
  // still looks up the twin's record under its present id.
  if (!twin || isVml || shape.IsCamera()) AssignShapeId(helper_.GetBook(), shape, key);
  NormalizeControlShape(source, shape);
  return &shape;
}

/// A record of the sheet names its shape by the id of the twin or by the VML number.
void YqDomDgAdaptor::ImportVmlObject(KVmlShape& source, AbstractShape& shape) {
  // The object type in the client data is consulted only if neither id leads to an object, so an
  // ActiveX control or OLE object does not become a form control as well.
  if (shape.HasDrawingMarkup() && ImportObjectOfId(shape.Id(), source, shape)) return;
  if (source.indexId && ImportObjectOfId(*source.indexId, source, shape)) return;
  if (!source.clientData) return;
  if (const auto kind = GetControlKindByObjType(source.clientData->objType)) {
    shape.formControl = ImportFormControlProps(helper_, *kind, source.clientData->control);
    controlParts_.Attach(source.clientData->objType, *shape.formControl);
  }
}

bool YqDomDgAdaptor::ImportObjectOfId(u32 id, KVmlShape& source, AbstractShape& shape) {
  if (const auto* control = objects_.FindActiveX(id)) {
    shape.object =
        ImportActiveXControl(helper_, sheetPart_, *control, source.MakeClientData().control);
    // The host names the control after this, and macros are bound to it by that name.
    source.id = control->name;
  } else if (const auto* object = objects_.FindOleObject(id)) {
    shape.object = ImportOleObject(sheetPart_, *object);
  }
  // Also true when the shape held an object before the call and the id matched no record; the
  // caller then stops looking.
  return shape.object.has_value();
}

void YqDomDgAdaptor::ImportContent(const KVmlShape& source, AbstractShape& shape) const {
  if (source.clientData) ImportClientDataFlags(source, shape);
  // A control or object whose twin brought its text keeps that text. A plain twin takes the text
  // of the VML box instead.
  const bool twinHasText = (shape.formControl || shape.object) && shape.textFrame;
  if (!twinHasText) ImportVmlTextBox(source, shape);
  ImportVmlHyperlink(source, shape);
}

void YqDomDgAdaptor::ImportClientDataFlags(const KVmlShape& source, AbstractShape& shape) const {
  const auto& data = *source.clientData;
  shape.anchor.printsWithSheet = data.print;
  shape.anchor.locksWithSheet = data.lock;
  shape.anchor.disabled = data.disabled;
  shape.script = ReadShapeScript(data.script);
  if (!data.fmlaMacro.empty()) shape.macro = helper_.ParseMacro(data.fmlaMacro);

  const auto& link = source.IsPictureFrame() ? data.fmlaPict : data.fmlaTxbx;
  // Without a formula, a range or link that the twin already has stays in place.
  if (link.empty()) return;
  // Only a picture without an object shows a range of cells. The picture formula of an embedded
  // object is kept as its text link.
  if (source.IsPictureFrame() && !shape.object) {
    shape.cameraRange = helper_.ParseFormula(link);
  } else {
    shape.textLink = helper_.ParseFormula(link);
  }
}

void YqDomDgAdaptor::ImportVmlHyperlink(const KVmlShape& source, const AbstractShape& shape) const {
  if (source.href.empty()) return;
  Hyperlink link;
  link.SetTooltip(source.title);
  // "#Sheet2!A1" gives the location "Sheet2!A1" and no address. Any other target, such as
  // "book.xlsx#A1", goes whole into the address, and is not split at its "#".
  if (source.href.starts_with(u'#')) {
    link.location = source.href.substr(1);
  } else {
    link.address = source.href;
  }
  helper_.Sheet().Get<IHyperlinks>().SetShapeLink(shape, std::move(link));
}

}  // namespace xlsb
