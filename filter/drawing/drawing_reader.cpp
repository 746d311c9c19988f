/*
 * Walks the anchors of a drawing part, reads the shapes they hold into the sheet's layer and gives
 * those shapes their place. Control goes from ReadAnchors to ReadAnchor to ReadShapes, and both
 * ends of that chain unwrap alternate content, which may surround whole anchors or single shapes.
 * The bool passed back up says whether a branch had something, and so ends the search through the
 * alternatives.
 */
#include "filter/drawing/drawing_reader.h"

#include <utility>

#include "filter/core/import_context.h"
#include "filter/drawing/anchor_marker.h"
#include "filter/drawing/read_helper.h"
#include "filter/drawing/shape_reading.h"
#include "platform/mapping.h"
#include "sdk/drawing_callback.h"
#include "sdk/workbook.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;
using drawing::AnchorType;

constexpr XmlName kAlternateContent{xmlns::kMarkupCompatibility, "AlternateContent"};
constexpr XmlName kFallback{xmlns::kMarkupCompatibility, "Fallback"};

constexpr XmlName Xdr(std::string_view local) { return {xmlns::kSpreadsheetDrawing, local}; }

constexpr auto kAnchorTypes = MakeMapping<XmlName, AnchorType>({
    {Xdr("twoCellAnchor"), AnchorType::TwoCell},
    {Xdr("oneCellAnchor"), AnchorType::OneCell},
    {Xdr("absoluteAnchor"), AnchorType::Absolute},
});

/// Whether the element is read also when its anchor has a shape already.
constexpr auto kShapeElements = MakeMapping<XmlName, bool>({
    {Xdr("sp"), true},
    {Xdr("cxnSp"), true},
    {Xdr("grpSp"), true},
    {Xdr("contentPart"), true},
    {Xdr("pic"), false},
    {Xdr("graphicFrame"), false},
});

/// Offers `read` every child of `parent`, and answers whether it took any.
template <class Read>
bool ReadChildren(XmlElement parent, const Read& read) {
  bool found = false;
  // The |= does not short-circuit, so the children after a hit are read too.
  for (const auto child : parent.Children()) found |= read(child);
  return found;
}

/// Reads the first branch that has something, whatever it requires. The others say the same again.
template <class Read>
bool ReadFirstAlternative(XmlElement alternatives, const Read& read) {
  for (const auto branch : alternatives.Children()) {
    if (ReadChildren(branch, read)) return true;
  }
  return false;
}

}  // namespace

KDrawingHandler::KDrawingHandler(KXlsxDrawingHelper& helper)
    : helper_(helper), layer_(helper.Sheet().Get<ISheetDrawing>().Layer()) {}

void KDrawingHandler::AddElementAttr(XmlElement element) {
  helper_.Context().ThrowIfCancelled();
  ReadAnchors(element);
}

bool KDrawingHandler::ReadAnchors(XmlElement element) {
  if (element.Is(kAlternateContent)) {
    // Set before the branches are read, as ReadAnchor copies it into the anchors; the outer value
    // is put back afterwards for the sake of nested content.
    const auto outer = std::exchange(withoutFallback_, !element.Child(kFallback));
    const bool found =
        ReadFirstAlternative(element, [this](XmlElement child) { return ReadAnchors(child); });
    withoutFallback_ = outer;
    return found;
  }
  const auto type = kAnchorTypes.Forward(element.Name());
  return type && ReadAnchor(element, *type);
}

bool KDrawingHandler::ReadAnchor(XmlElement anchor, AnchorType type) {
  std::vector<AbstractShape*> shapes;
  const bool found =
      ReadChildren(anchor, [&](XmlElement child) { return ReadShapes(child, shapes); });
  // One place serves all shapes collected from the anchor, so it is handed out after they have
  // been read.
  auto place = ComputeFrameRect(anchor, type, helper_.Metrics());
  place.withoutFallback = withoutFallback_;
  for (auto* shape : shapes) shape->anchor = place;
  return found;
}

bool KDrawingHandler::ReadShapes(XmlElement element, std::vector<AbstractShape*>& shapes) {
  if (element.Is(kAlternateContent)) {
    return ReadFirstAlternative(element,
                                [&](XmlElement child) { return ReadShapes(child, shapes); });
  }
  const auto mayRepeat = kShapeElements.Forward(element.Name());
  // A pic after an sp is passed over, but an sp after a pic is read as well.
  if (!mayRepeat || (!*mayRepeat && !shapes.empty())) return false;
  if (auto* shape = ReadShape(element, layer_, nullptr, helper_)) {
    shapes.push_back(shape);
  }
  // True also for a dropped shape, so that ReadFirstAlternative does not go on to read the
  // fallback in its place.
  return true;
}

}  // namespace xlsb
