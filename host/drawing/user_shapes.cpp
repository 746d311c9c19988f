/*
 * Reads the shapes drawn on a chart and writes them back inside the anchors they came with. Read
 * splits each anchor from its shape: the shape goes into the layer, and the emptied anchor is kept
 * under the shape's address. Persist joins the two again, so it writes only shapes that have a
 * kept anchor.
 */
#include "host/drawing/user_shapes.h"

#include "host/drawing/markup.h"
#include "host/drawing/shape_markup.h"
#include "host/drawing/shape_writer.h"
#include "sdk/package.h"

namespace host {
namespace {

pugi::xml_node ChosenAnchor(pugi::xml_node element) {
  // In a wrapper, the anchor is the first element of the first alternative.
  return LocalName(element) == "AlternateContent" ? FirstElement(FirstElement(element)) : element;
}

pugi::xml_node ShapeHolderOf(pugi::xml_node anchor) {
  return anchor.find_child([](pugi::xml_node child) { return !ChosenShape(child).empty(); });
}

}  // namespace

bool UserShapes::Read(drawing::IKDrawingHelper& helper) {
  auto text = ReadAll(*helper.GetCurrentPart()->GetStream());
  const auto document = ParseUnlessMalformed(std::move(text));
  if (!document) return false;
  for (const auto child : document->document_element()) {
    auto anchor = ChosenAnchor(child);
    const auto holder = ShapeHolderOf(anchor);
    if (!holder) continue;
    const auto element = ElementOf(ChosenShape(holder));
    if (const auto* shape = helper.GetDrawingCallback().readShape(element, layer_, nullptr)) {
      // Taken out before the anchor is copied, or Persist would write the shape twice. The copy
      // goes into the layer's store because the parsed document ends with this call.
      anchor.remove_child(holder);
      anchors_[shape] = AppendCopy(layer_.MarkupStore(), anchor);
    }
  }
  return true;
}

void UserShapes::Persist(drawing::IKWriteDrawingHelper& helper) const {
  pugi::xml_document document;
  auto root = AppendDrawingRoot(document, "c:userShapes");
  SetAttribute(root, "xmlns:c", xmlns::kChart);
  for (const auto& shape : layer_.Shapes()) {
    const auto anchor = anchors_.find(shape.get());
    if (anchor == anchors_.end()) continue;
    if (const auto form = helper.GetDrawingCallback().exportForm(*shape)) {
      // The shape is appended behind the anchor's position elements, where the schema expects it.
      AppendShape(root.append_copy(anchor->second), *shape, *form, helper);
    }
  }
  WriteXmlPart(*helper.GetCurrentPart()->GetStream(), root);
}

}  // namespace host
