/*
 * Supplies what the shared drawing writer asks about a sheet's shapes: whether a shape is saved,
 * and the attributes and relationships that need the book. Formulas are turned back into text by
 * the helper, and relationships are added to its top part, so the part being written must be on
 * top during these calls. Charts and web extensions are only referred to here; their parts must
 * have been made before.
 */
#include "filter/drawing/drawing_write_callback.h"

#include <algorithm>

#include "filter/drawing/drawing_values.h"
#include "filter/drawing/shape_writing.h"
#include "filter/drawing/write_helper.h"
#include "filter/drawing/xml_element.h"
#include "filter/pivot/saved_pivots.h"
#include "platform/text.h"
#include "sdk/hyperlinks.h"
#include "sdk/package.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using drawing::GraphicKind;
using drawing::ShapeKind;
using drawing::TextAnchoringType;

constexpr WStrView kCameraToolUri = u"{84589F7E-364E-4C9E-8A38-B11213B215E9}";

/// Empty for a link that is nothing but a tooltip.
WStr RelateHyperlink(OpenXmlPart& part, const Hyperlink& link) {
  // A link to "Sheet1!A1" with no address becomes "#Sheet1!A1", the form that the reading side
  // takes apart at the '#'.
  const auto target = link.location.empty() ? link.address : link.address + u'#' + link.location;
  if (target.empty()) return {};
  return link.IsExternal() ? part.AddExternalRelationship(kHyperlinkRelationshipType, target)
                           : part.AddLocationRelationship(kHyperlinkRelationshipType, target);
}

}  // namespace

bool KYqDrawingWriteCallback::isShapeNeedExport(const Shape& shape) const {
  // For a legacy shape this answer is final, whatever its kind, so it has to come before the
  // switch.
  if (helper_.IsLegacyShape(shape)) return helper_.IsLegacyExportShape(shape, false);
  switch (shape.kind) {
    case ShapeKind::Group:
      // A group is saved for the sake of one saved member, at whatever depth; an empty group is
      // not saved.
      return std::ranges::any_of(shape.Children(),
                                 [this](const auto& child) { return isShapeNeedExport(*child); });
    case ShapeKind::GraphicFrame: return IsGraphicSaved(shape.graphic);
    case ShapeKind::Ink: return shape.HasDrawingMarkup();
    default: return true;
  }
}

std::optional<drawing::ShapeForm> KYqDrawingWriteCallback::exportForm(Shape& shape) {
  if (!isShapeNeedExport(shape)) return std::nullopt;
  // As the anchor's shape: named as an open would.
  shape.CheckName(shape.Id());
  return PrepareShapeExport(shape, helper_);
}

bool KYqDrawingWriteCallback::IsGraphicSaved(const drawing::GraphicData& graphic) const {
  switch (graphic.kind) {
    case GraphicKind::Chart: return graphic.chart != nullptr;
    case GraphicKind::Slicer: return IsSlicerSaved(helper_.Sheet(), graphic.slicerName);
    case GraphicKind::SmartArt: return graphic.smartArt != nullptr;
    case GraphicKind::WebExtension: return graphic.webExtension != nullptr;
    // Kinds without a case of their own are left out unless they are Other.
    default: return graphic.kind == GraphicKind::Other;
  }
}

// Index 1025 gives "_x0000_s1025", from which the reading side gets 1025 back.
WStr KYqDrawingWriteCallback::encodeVmlShapeId(const Shape& shape) const {
  return WStr(kVmlIdPrefix) + IntToText(helper_.GetVmlShapeIndex(shape));
}

bool KYqDrawingWriteCallback::hasTextFrame(const Shape& shape) const {
  return !shape.IsGroup() && shape.textFrame;
}

void KYqDrawingWriteCallback::writeTextBox(XmlElement body, const Shape& shape) {
  drawing::writeTextBody(body, shape, *this);
}

// Both spreading forms are written as Center; the other values pass unchanged.
TextAnchoringType KYqDrawingWriteCallback::validateTxtAnchor(TextAnchoringType anchoring) const {
  const bool isSpread =
      anchoring == TextAnchoringType::Justify || anchoring == TextAnchoringType::Distributed;
  return isSpread ? TextAnchoringType::Center : anchoring;
}

void KYqDrawingWriteCallback::WriteFormulaAttr(IXmlWriter& writer, WStrView name,
                                               const drawing::LinkedFormula& formula) const {
  // An empty formula leaves the attribute out rather than writing it empty.
  if (!formula.Empty()) writer.WriteAttr(name, helper_.TokensToFormulaText(formula));
}

void KYqDrawingWriteCallback::writeMacroAtt(IXmlWriter& writer, const Shape& shape) {
  WriteFormulaAttr(writer, u"macro", shape.macro);
}

void KYqDrawingWriteCallback::writeTextLinkAttr(IXmlWriter& writer, const Shape& shape) {
  if (!helper_.IsLegacyShape(shape)) WriteFormulaAttr(writer, u"textlink", shape.textLink);
}

void KYqDrawingWriteCallback::writeHyperlink(IXmlWriter& writer, const Shape& shape) {
  const auto* link = shape.Layer().Sheet()->Get<IHyperlinks>().FindShapeLink(shape);
  if (!link || *link == Hyperlink()) return;
  // A link with just a tooltip still gets the element, with an empty r:id and no relationship.
  WriteElement(writer, u"a:hlinkClick", {{u"r:id", RelateHyperlink(helper_.TopPart(), *link)}},
               [&] {
                 if (!link->Tooltip().empty()) writer.WriteAttr(u"tooltip", link->Tooltip());
               });
}

void KYqDrawingWriteCallback::writeCameraInfo(IXmlWriter& writer, const Shape& shape) {
  WriteElement(writer, u"a:ext", {{u"uri", kCameraToolUri}}, [&] {
    WriteElement(writer, u"a14:cameraTool", {}, [&] {
      // With the range asked for, the shape must have a cameraRange, as it is used without a test.
      if (writeCameraRange_) {
        writer.WriteAttr(u"cellRange", helper_.TokensToFormulaText(*shape.cameraRange));
      }
      writer.WriteAttr(u"spid", encodeVmlShapeId(shape));
    });
  });
}

void KYqDrawingWriteCallback::writeExtList(IXmlWriter& writer, const Shape& shape) {
  WriteElement(writer, u"a:extLst", {}, [&] { writeCameraInfo(writer, shape); });
}

void KYqDrawingWriteCallback::writeChart(IXmlWriter& writer, const Shape& shape) {
  // ExportChart records the part through SetChartPart, so it must have run for this chart.
  auto* part = helper_.GetChartPart(*shape.graphic->chart);
  if (!part) Throw(E_UNEXPECTED);
  writer.WriteAttr(u"r:id", helper_.TopPart().Relate(*part));
}

WStr KYqDrawingWriteCallback::getWebExtensionHostShapeArgs(const Shape& shape) {
  auto* part = helper_.GetSavedPart(*shape.graphic->webExtension);
  if (!part) Throw(E_UNEXPECTED);
  return helper_.TopPart().Relate(*part, PartTypeOf(PartKind::WebExtension).relationshipType);
}

}  // namespace xlsb
