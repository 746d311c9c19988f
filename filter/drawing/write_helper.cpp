/*
 * Hands out the parts and relationships that drawing writers ask for during a save, and remembers
 * by object address which part each source object got. A part is added once and shared, while a
 * relationship is made from whichever part is current at the time of asking. Image and retained
 * content is not written here but queued beside its new part for a later step. The source objects
 * must stay at their addresses for as long as the helper is used. SetSheet has to come before
 * anything that needs metrics, and a part must be current before one is added or related.
 */
#include "filter/drawing/write_helper.h"

#include "filter/core/sibling_entries.h"
#include "filter/drawing/anchor_box.h"
#include "filter/drawing/legacy_shapes.h"
#include "filter/drawing/media_types.h"
#include "filter/vml/shape_id.h"
#include "filter/writer/writer_env.h"
#include "sdk/formulas.h"
#include "sdk/package.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;
using drawing::IRetainedPart;
using drawing::SmartArt;

// The rows follow the order of SmartArt::parts, since the caller passes its index there. The index
// is not checked and must be below PartCount.
PartType SmartArtPartType(size_t part) {
  static constexpr struct {
    const char16_t* relationshipType;
    const char16_t* contentType;
    const char16_t* name;
  } kTypes[SmartArt::PartCount] = {
      {u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramData",
       u"application/vnd.openxmlformats-officedocument.drawingml.diagramData+xml",
       u"xl/diagrams/data#.xml"},
      {u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramLayout",
       u"application/vnd.openxmlformats-officedocument.drawingml.diagramLayout+xml",
       u"xl/diagrams/layout#.xml"},
      {u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramQuickStyle",
       u"application/vnd.openxmlformats-officedocument.drawingml.diagramStyle+xml",
       u"xl/diagrams/quickStyle#.xml"},
      {u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramColors",
       u"application/vnd.openxmlformats-officedocument.drawingml.diagramColors+xml",
       u"xl/diagrams/colors#.xml"},
      {u"http://schemas.microsoft.com/office/2007/relationships/diagramDrawing",
       u"application/vnd.ms-office.drawingml.diagramDrawing+xml", u"xl/diagrams/drawing#.xml"},
  };
  return {kTypes[part].relationshipType, kTypes[part].contentType, kTypes[part].name};
}

// A miss gives a null pointer or 0. Unlike operator[], this adds no entry, so it works on the
// const maps of the getters.
template <class Map>
typename Map::mapped_type FindOrNone(const Map& map, typename Map::key_type key) {
  const auto found = map.find(key);
  return found == map.end() ? typename Map::mapped_type() : found->second;
}

}  // namespace

void KOoxmlWriteDrawingHelper::SetSheet(ISheet& sheet) {
  // Sheets are compared by address, so repeated calls for one sheet keep the metrics already
  // measured.
  if (&sheet == sheet_) return;
  sheet_ = &sheet;
  metrics_ = GetSiblingEntryTable().measureSheet(sheet);
}

OpenXmlPart& KOoxmlWriteDrawingHelper::TopPart() const {
  auto* part = GetCurrentPart();
  if (!part) Throw(E_UNEXPECTED);
  return *part;
}

// The stored text is the fallback twice over: when there is no token, and when the token renders
// as nothing. The braces make a span of one token.
WStr KOoxmlWriteDrawingHelper::TokensToFormulaText(const drawing::LinkedFormula& formula) const {
  if (!formula.token) return formula.text;
  const auto text = env_.Book().Get<IFormulas>().ToText({&*formula.token, 1}, BookNotation::Number);
  return text.empty() ? formula.text : text;
}

drawing::Transform2D KOoxmlWriteDrawingHelper::GetExportTransform(
    const AbstractShape& shape) const {
  auto transform = shape.transform.value_or(drawing::Transform2D());
  // Only a rectangle equal to the default one is replaced; the rest of the transform stays as it
  // was. This path reads the metrics, so SetSheet must have run.
  if (transform.rect == drawing::Rect()) transform.rect = AnchorBox(shape.anchor, Metrics());
  return transform;
}

OpenXmlPart* KOoxmlWriteDrawingHelper::AddImagePart(const Media& media) {
  if (!media.HasContent()) return nullptr;
  auto& part = imageParts_[&media];
  // The media type is worked out only while the item has no part. An item without a usable type
  // keeps a null entry and is tried again next time. For two requests of one good item, the first
  // adds a part and a queue entry, and the second returns the same part.
  if (const auto type = part ? std::nullopt : MediaPartType(media)) {
    part = &TopPart().AddUnrelatedPart(*type);
    mediaParts_.push_back({part, &media});
  }
  return part;
}

// Relates on every request, even for a known part, because a relationship id is valid only within
// the part that holds it, and another part may be current now.
WStr KOoxmlWriteDrawingHelper::AddImageRelationship(const Media& media, WStrView type) {
  auto* part = AddImagePart(media);
  return part ? TopPart().Relate(*part, type) : WStr();
}

WStr KOoxmlWriteDrawingHelper::AddExternalImageRelationship(WStrView target) {
  if (target.empty()) return {};
  return TopPart().AddExternalRelationship(PartTypeOf(PartKind::Image).relationshipType, target);
}

// Either id can be empty on its own: the first when the item cannot be saved, the second when it
// has no source path.
drawing::PictureRelationships KOoxmlWriteDrawingHelper::AddPictureRelationships(
    const Media& media) {
  return {AddImageRelationship(media), AddExternalImageRelationship(media.sourcePath)};
}

WStr KOoxmlWriteDrawingHelper::QueuePart(RetainedPartQueue& queue, const IRetainedPart& content,
                                         const PartType& type) {
  // SmartArt, ink and control parts share this map. Content that already has a part, whether
  // queued before or entered through SetSavedPart, is related but not queued again, so its bytes
  // are written once.
  auto& part = savedParts_[&content];
  if (!part) {
    part = &TopPart().AddUnrelatedPart(type);
    queue.push_back({part, &content});
  }
  return TopPart().Relate(*part);
}

drawing::SmartArtIds KOoxmlWriteDrawingHelper::AddSmartArtParts(const SmartArt& graphic) {
  drawing::SmartArtIds ids;
  for (size_t i = 0; i < ids.size(); ++i) {
    // A missing part leaves its own id empty and does not shift the others: with only parts 0 and
    // 2 present, ids 0 and 2 are set.
    if (!graphic.parts[i]) continue;
    ids[i] = QueuePart(smartArtQueue_, *graphic.parts[i], SmartArtPartType(i));
  }
  return ids;
}

WStr KOoxmlWriteDrawingHelper::AddInkPart(const IRetainedPart& ink) {
  return QueuePart(inkQueue_, ink, PartTypeOf(PartKind::Ink));
}

WStr KOoxmlWriteDrawingHelper::AddXovControlPart(const IRetainedPart& control) {
  return QueuePart(controlQueue_, control, PartTypeOf(PartKind::XovControl));
}

OpenXmlPart* KOoxmlWriteDrawingHelper::GetSavedPart(const IRetainedPart& content) const {
  return FindOrNone(savedParts_, &content);
}

void KOoxmlWriteDrawingHelper::SetSavedPart(const IRetainedPart& content, OpenXmlPart& part) {
  savedParts_[&content] = &part;
}

OpenXmlPart* KOoxmlWriteDrawingHelper::GetChartPart(const chart::KCTChart& chart) const {
  return FindOrNone(chartParts_, &chart);
}

bool KOoxmlWriteDrawingHelper::IsLegacyShape(const AbstractShape& shape) const {
  // The qualifier matters: without it the name would find this member and call itself without end.
  return xlsb::IsLegacyShape(shape);
}

bool KOoxmlWriteDrawingHelper::IsLegacyExportShape(const AbstractShape& shape,
                                                   bool skipCamera) const {
  return xlsb::IsLegacyExportShape(shape, skipCamera);
}

// A camera shape proposes its separate VML id, other shapes their own id. The number recorded is
// the one AssignShapeId returns, not the one proposed. Nothing here looks for duplicates, so a
// shape registered twice is listed twice.
void KOoxmlWriteDrawingHelper::RegisterLegacyShape(AbstractShape& shape) {
  const u32 present = shape.IsCamera() ? shape.cameraVmlId : shape.Id();
  const u32 number = AssignShapeId(env_.Book(), shape, present);
  // A sheet may have a hundred thousand notes, and none has a twin in the drawing to ask for it.
  if (!shape.comment) vmlShapeIndexes_[&shape] = number;
  legacyShapes_.push_back(&shape);
}

u32 KOoxmlWriteDrawingHelper::GetVmlShapeIndex(const AbstractShape& shape) const {
  return FindOrNone(vmlShapeIndexes_, &shape);
}

}  // namespace xlsb
