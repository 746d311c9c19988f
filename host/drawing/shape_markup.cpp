/*
 * Finds its way in the markup of a shape and converts its transform to and from the model. The
 * kind of a shape follows from its element's local name, and that kind decides where the
 * properties and the transform are looked for. The lookups chain on null nodes, so a missing
 * element anywhere on the path gives null at the end. Reading and writing share the same search
 * for the transform, so a write changes the element that a read would find.
 */
#include "host/drawing/shape_markup.h"

#include <algorithm>

#include "host/drawing/markup.h"
#include "host/drawing/retained_part.h"
#include "platform/mapping.h"
#include "sdk/drawing_callback.h"

namespace host {
namespace {

using drawing::GraphicKind;
using drawing::ShapeKind;

constexpr auto kShapeElements = MakeMapping<std::string_view, ShapeKind>({
    {"sp", ShapeKind::Shape},
    {"cxnSp", ShapeKind::Connector},
    {"grpSp", ShapeKind::Group},
    {"pic", ShapeKind::Picture},
    {"graphicFrame", ShapeKind::GraphicFrame},
    {"contentPart", ShapeKind::Ink},
});

// Read in both directions, by GraphicKindOf and UriOf, so each URI and each kind should stand here
// once.
constexpr auto kGraphicUris = MakeMapping<std::string_view, GraphicKind>({
    {xmlns::kChart, GraphicKind::Chart},
    {xmlns::kSlicer, GraphicKind::Slicer},
    {"http://schemas.microsoft.com/office/drawing/2012/timeslicer", GraphicKind::Timeline},
    {"http://schemas.openxmlformats.org/drawingml/2006/diagram", GraphicKind::SmartArt},
    {"http://schemas.microsoft.com/office/webextensions/webextension/2010/11",
     GraphicKind::WebExtension},
    {"http://schemas.microsoft.com/office/drawing/2010/compatibility", GraphicKind::LegacyTwin},
});

pugi::xml_node NonVisualPropertiesOf(pugi::xml_node shape) {
  // The element is named after its shape, such as nvSpPr, nvPicPr or nvGrpSpPr, so the common
  // start is what is matched.
  return shape.find_child([](pugi::xml_node child) { return LocalName(child).starts_with("nv"); });
}

pugi::xml_node ShapePropertiesOf(pugi::xml_node shape) {
  return ChildNamed(shape, ShapeKindOf(shape) == ShapeKind::Group ? "grpSpPr" : "spPr");
}

/// A frame and ink have their transform as a child of their own.
pugi::xml_node TransformOf(pugi::xml_node shape) {
  const auto own = ChildNamed(shape, "xfrm");
  return own ? own : ChildNamed(ShapePropertiesOf(shape), "xfrm");
}

drawing::Rect ReadRect(pugi::xml_node offset, pugi::xml_node extent) {
  const auto length = [](pugi::xml_node node, const char* name) {
    // A missing node or attribute reads as 0, and larger values are cut to kMaxCoordinate on
    // either side, so a rectangle always comes back within range.
    return std::clamp<i64>(node.attribute(name).as_llong(), -kMaxCoordinate, kMaxCoordinate);
  };
  return {length(offset, "x"), length(offset, "y"), length(extent, "cx"), length(extent, "cy")};
}

void AppendRect(pugi::xml_node parent, const char* offsetName, const char* extentName,
                const drawing::Rect& rect) {
  const auto offset = parent.append_child(offsetName);
  SetAttribute(offset, "x", rect.x);
  SetAttribute(offset, "y", rect.y);
  const auto extent = parent.append_child(extentName);
  SetAttribute(extent, "cx", rect.width);
  SetAttribute(extent, "cy", rect.height);
}

void FillTransform(pugi::xml_node element, const drawing::Transform2D& transform) {
  SetOptionalAttribute(element, "rot", transform.rotation);
  SetOptionalBoolAttribute(element, "flipH", transform.flipHorizontal);
  SetOptionalBoolAttribute(element, "flipV", transform.flipVertical);
  // Old children go first, or a second write would leave two offsets and two extents. This removes
  // a group's child frame too, which WriteTransformOf adds again.
  element.remove_children();
  AppendRect(element, "a:off", "a:ext", transform.rect);
}

}  // namespace

std::optional<ShapeKind> ShapeKindOf(pugi::xml_node element) {
  return kShapeElements.Forward(LocalName(element));
}

pugi::xml_node ChosenShape(pugi::xml_node element) {
  if (ShapeKindOf(element)) return element;
  if (LocalName(element) != "AlternateContent") return {};
  // Branches are searched in document order, and alternate content inside a branch is searched in
  // turn. A fallback thus counts only when no choice before it offers a shape. A shape inside an
  // anchor is not found, as only the direct children of a branch are tried.
  for (const auto branch : element) {
    for (const auto child : branch) {
      if (const auto shape = ChosenShape(child)) return shape;
    }
  }
  return {};
}

pugi::xml_node IdentityOf(pugi::xml_node shape) {
  return ChildNamed(NonVisualPropertiesOf(shape), "cNvPr");
}

pugi::xml_node PicturePropertiesOf(pugi::xml_node shape) {
  return ChildNamed(NonVisualPropertiesOf(shape), "cNvPicPr");
}

pugi::xml_node BlipOf(pugi::xml_node shape) {
  return ChildNamed(ChildNamed(shape, "blipFill"), "blip");
}

pugi::xml_node GraphicDataOf(pugi::xml_node shape) {
  return ChildNamed(ChildNamed(shape, "graphic"), "graphicData");
}

GraphicKind GraphicKindOf(std::string_view uri) {
  // An unknown or empty URI gives Other, the kind whose graphic data the reader leaves in the
  // markup.
  return kGraphicUris.Forward(uri).value_or(GraphicKind::Other);
}

std::string_view UriOf(GraphicKind kind) { return kGraphicUris.Backward(kind).value_or(""); }

pugi::xml_node DrawingLinkOf(const drawing::SmartArt& graphic) {
  // The data part must be present, as the pointer is dereferenced unchecked. Root() may parse the
  // part now, and from then on it is saved from its tree and not from its bytes.
  const auto data = RetainedPart::Of(*graphic.parts[drawing::SmartArt::Data]).Root();
  return DescendantNamed(ChildNamed(data, "extLst"), "dataModelExt");
}

std::optional<drawing::Transform2D> ReadTransformOf(pugi::xml_node shape) {
  const auto element = TransformOf(shape);
  // No transform is told apart from one that is all zeros: the reader leaves the model untouched
  // for the former.
  if (!element) return std::nullopt;
  return drawing::Transform2D{
      .rect = ReadRect(ChildNamed(element, "off"), ChildNamed(element, "ext")),
      .rotation = element.attribute("rot").as_int(),
      .flipHorizontal = element.attribute("flipH").as_bool(),
      .flipVertical = element.attribute("flipV").as_bool(),
      .childFrame = ReadRect(ChildNamed(element, "chOff"), ChildNamed(element, "chExt"))};
}

void WriteTransformOf(pugi::xml_node shape, const drawing::Transform2D& transform) {
  auto element = TransformOf(shape);
  // Only a shape that has neither transform gets a new one, as the first child of its properties,
  // where the schema wants it.
  if (!element) element = ShapePropertiesOf(shape).prepend_child("a:xfrm");
  FillTransform(element, transform);
  if (ShapeKindOf(shape) == ShapeKind::Group) {
    // Has to follow FillTransform, which empties the element; the order is then off, ext, chOff,
    // chExt.
    AppendRect(element, "a:chOff", "a:chExt", transform.childFrame);
  }
}

}  // namespace host

void drawing::writeTransform(IXmlWriter& writer, const Transform2D& transform) {
  // The transform is built in a document of its own, so that it has the same form as one written
  // into a shape. The child frame of a group is not part of it.
  pugi::xml_document scratch;
  host::FillTransform(scratch.append_child("a:xfrm"), transform);
  host::WriteMarkup(writer, scratch);
}
