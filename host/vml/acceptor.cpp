/*
 * Reads the shapes of a VML part and hands them to an adaptor, which makes the host's shapes from
 * them. The elements are walked in document order: shape types are registered for later shapes to
 * refer to, and other elements are accepted, completed with their markup, and followed by their
 * members if they are groups. What the model does not hold stays in the XML document, which the
 * shapes keep alive through their retained data.
 */
#include "host/drawing/shape_markup.h"
#include "host/drawing/shape_tree.h"
#include "host/vml/css.h"
#include "host/vml/group.h"
#include "host/vml/markup.h"
#include "host/vml/retained.h"
#include "host/vml/shape_element.h"
#include "platform/text.h"
#include "sdk/embedded_object.h"
#include "sdk/package.h"
#include "sdk/vml_import.h"

namespace host {
namespace {

using drawing::AbstractShape;
using vml::KVmlShape;
using vml::ShapeCatalog;

struct Group {
  AbstractShape* shape = nullptr;
  GroupAxes axes;
};

void TakeVisibility(pugi::xml_node element, const KVmlShape& shape, vml::Retained& retained) {
  CssStyle css(TextOf(element, "style"));
  // Visibility leaves the element's style and lives on in the retained data. IsShown comes after
  // both fields are set, as it is given them.
  retained.visibility = css.Take(u"visibility");
  retained.hidden = retained.visibility == u"hidden";
  retained.shownAsRead = IsShown(shape, retained);
  SetAttribute(element, "style", css.Text());
}

/// All that is left of an object without its data is its preview.
void TurnIntoPicture(Shape& shape) {
  shape.object.reset();
  shape.vmlMarkup.reset();
  shape.kind = drawing::ShapeKind::Picture;
  shape.graphic = {};
  shape.markup.reset();
}

class Acceptor {
 public:
  Acceptor(pugi::xml_document document, IKDgDomAdaptor& adaptor)
      : document_(std::make_shared<pugi::xml_document>(std::move(document))), adaptor_(adaptor) {}

  void Run() {
    const auto root = document_->document_element();
    // Id blocks are reserved before the first shape is accepted.
    ReserveIdBlocks(root.child("o:shapelayout").child("o:idmap"));
    AcceptChildren(root, nullptr);
  }

 private:
  void ReserveIdBlocks(pugi::xml_node idMap) {
    const auto list = TextOf(idMap, "data");
    std::vector<u32> blocks;
    for (const auto number : Split(list, u',')) {
      // An empty optional compares less than 0, so this drops entries without a number along with
      // zero and negative ones: "1,0,3" reserves 1 and 3.
      if (const auto block = ParseInt32(number); block > 0) blocks.push_back(*block);
    }
    adaptor_.ReserveIdBlocks(blocks);
  }

  void AcceptChildren(pugi::xml_node parent, const Group* group) {
    for (const auto element : parent.children()) {
      if (CatalogOf(element)) Accept(element, group);
    }
  }

  void Accept(pugi::xml_node element, const Group* group) {
    auto source = Read(element);
    if (source.catalog == ShapeCatalog::ShapeType) {
      adaptor_.RegisterShape(std::make_shared<KVmlShape>(std::move(source)));
      return;
    }
    // A member is placed by its group's axes before the adaptor gets it, and before AcceptMembers
    // measures it if it is a group itself, so nested groups build on the outer placement.
    if (group) PlaceOnSheet(source.MakeShapeStyle(), group->axes);
    auto* shape = adaptor_.AcceptShape(source, group ? group->shape : nullptr);
    if (shape) Complete(Shape::Of(*shape), source);
    // Members are accepted even when the adaptor gives no shape for their group.
    if (source.catalog == ShapeCatalog::Group) AcceptMembers(source, shape);
  }

  // Without a group shape the members get no parent, but are still placed by the group's axes. A
  // group shape that ends up with no children is removed from its layer.
  void AcceptMembers(KVmlShape& source, AbstractShape* shape) {
    Group group{shape && shape->IsGroup() ? shape : nullptr,
                MeasureGroup(source.retained->element, source.MakeShapeStyle())};
    AcceptChildren(source.retained->element, &group);
    // Members that have twins stay where the drawing has put them.
    if (group.shape && shape->Children().empty()) shape->Layer().RemoveShape(*shape);
  }

  KVmlShape Read(pugi::xml_node element) const {
    CssStyle css(TextOf(element, "style"));
    // A margin-left overrides left here: "left:5pt" alone counts as placed by left, but not with a
    // margin-left beside it. The takes change a local copy, not the element.
    const bool byLeftTop = css.Take(u"left") && !css.Take(u"margin-left");
    const bool statesSpid = !element.attribute("o:spid").empty();
    auto shape = TakeShape(element);
    auto retained = std::make_shared<vml::Retained>();
    retained->styleAsRead = shape.style;
    retained->placedByLeftTop = byLeftTop;
    retained->statesSpid = statesSpid;
    // An xml_node does not own its tree, so the shared document has to be held for as long as the
    // element is.
    retained->document = document_;
    retained->element = element;
    if (shape.catalog != ShapeCatalog::ShapeType) {
      TakeVisibility(element, shape, *retained);
      // The type is looked up among those known so far, so a shape type has to be registered
      // before the shapes that use it.
      shape.shapeType = adaptor_.FindShape(TextOf(element, "type"));
    }
    if (shape.shapeType) {
      shape.spt = shape.shapeType->spt;
      retained->typeElement = shape.shapeType->retained->element;
    }
    shape.retained = std::move(retained);
    return shape;
  }

  void Complete(Shape& shape, const KVmlShape& source) {
    const bool isControl = shape.object && shape.object->type == OleObjectType::Control;
    // A control takes the element's id as its name even if it has one, while other shapes take it
    // just when they have none.
    if (!source.id.empty() && (isControl || shape.name.empty())) shape.name = source.id;
    // The client data tells whether a comment shows, and a twin knows of itself.
    if (!shape.comment) shape.hidden = shape.hidden || source.retained->hidden;

    // This has to exist before ResolveImages, which adds to its images.
    auto& markup = *(shape.vmlMarkup = std::make_unique<VmlMarkup>());
    markup.catalog = source.catalog;
    markup.spt = source.spt;
    markup.refersToType = source.refersToType;
    markup.path = source.path;
    markup.retained = source.retained;
    markup.style = source.style;
    if (source.clientData) {
      markup.hasClientData = true;
      markup.anchor = source.clientData->anchor;
      markup.objType = source.clientData->objType;
      markup.hAlign = source.clientData->hAlign;
      markup.vAlign = source.clientData->vAlign;
    }
    markup.textbox = source.textbox;
    markup.insetMode = source.insetMode;
    if (!shape.IsGroup()) ResolveImages(shape, source.retained->element);

    adaptor_.OnShapeCreated(shape);
    // Noted after OnShapeCreated, so that a name the adaptor gives there is included.
    if (source.id.empty()) markup.nameWithoutId = shape.name;
    // This has to be last, as it destroys the markup that the reference above points to.
    if (shape.media && shape.object && shape.object->type == OleObjectType::MissingData) {
      TurnIntoPicture(shape);
    }
  }

  void ResolveImages(Shape& shape, pugi::xml_node element) {
    const auto imageData = element.child("v:imagedata");
    for (const auto child : element.children()) {
      for (const auto* name : kRelationshipAttributes) {
        const auto id = child.attribute(name);
        auto* image = id ? adaptor_.GetImage(FromUtf8(id.value())) : nullptr;
        if (!image) continue;
        // Images of all child elements are recorded by relationship id, but just the one of
        // v:imagedata can become the shape's picture, and it does not replace one that the shape
        // already has.
        if (!shape.media && child == imageData) shape.media = image;
        shape.vmlMarkup->images.emplace(id.value(), image);
      }
    }
  }

  std::shared_ptr<pugi::xml_document> document_;
  IKDgDomAdaptor& adaptor_;
};

}  // namespace
}  // namespace host

void vml::GetShapes(OpenXmlPart& part, IKDgDomAdaptor& adaptor) {
  auto bytes = ReadAll(*part.GetStream());
  // An empty part is skipped without being parsed.
  if (!bytes.empty()) host::Acceptor(host::ParseVml(std::move(bytes)), adaptor).Run();
}
