#include "host/drawing/shape_markup.h"
#include "host/drawing/shape_tree.h"
#include "host/vml/css.h"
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

/// Turns the numbers that a group's members are placed by into lengths on the sheet.
struct GroupAxis {
  vml::Length Size(const vml::Length& number) const {
    if (!number) return std::nullopt;
    return vml::MUnit{number->value * size / range, vml::Unit::Point};
  }

  vml::Length Position(const vml::Length& number) const {
    const double offset = number.value_or(vml::MUnit()).value - origin;
    return vml::MUnit{start + offset * size / range, vml::Unit::Point};
  }

  /// The group's own, in points.
  double start = 0;
  double size = 0;

  /// The numbers that they stand for.
  double origin = 0;
  double range = 1;
};

struct Group {
  AbstractShape* shape = nullptr;
  GroupAxis horizontal;
  GroupAxis vertical;
};

Group MeasureGroup(pugi::xml_node element, const vml::KVmlShapeStyle& style) {
  constexpr double kDefaultRange = 1000;
  const auto pairOf = [element](const char* name) {
    const auto points = ParsePoints(TextOf(element, name));
    return points.empty() ? vml::KVmlPoint() : points.front();
  };
  const auto axisOf = [](const vml::Length& start, const vml::Length& size, vml::MUnit origin,
                         vml::MUnit range) {
    return GroupAxis{InPoints(start), InPoints(size), origin.value,
                     range.value > 0 ? range.value : kDefaultRange};
  };
  const auto origin = pairOf("coordorigin");
  const auto range = pairOf("coordsize");
  return {nullptr, axisOf(style.marginLeft, style.width, origin.x, range.x),
          axisOf(style.marginTop, style.height, origin.y, range.y)};
}

void PlaceOnSheet(vml::KVmlShapeStyle& style, const Group& group) {
  style.marginLeft = group.horizontal.Position(style.marginLeft);
  style.marginTop = group.vertical.Position(style.marginTop);
  style.width = group.horizontal.Size(style.width);
  style.height = group.vertical.Size(style.height);
}

bool TakeHidden(pugi::xml_node element) {
  CssStyle css(TextOf(element, "style"));
  const bool hidden = css.Take(u"visibility") == u"hidden";
  SetAttribute(element, "style", css.Text());
  return hidden;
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
    ReserveIdBlocks(root.child("o:shapelayout").child("o:idmap"));
    AcceptChildren(root, nullptr);
  }

 private:
  void ReserveIdBlocks(pugi::xml_node idMap) {
    const auto list = TextOf(idMap, "data");
    std::vector<u32> blocks;
    for (const auto number : Split(list, u',')) {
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
    if (group) PlaceOnSheet(source.MakeShapeStyle(), *group);
    auto* shape = adaptor_.AcceptShape(source, group ? group->shape : nullptr);
    if (shape) Complete(Shape::Of(*shape), source);
    if (source.catalog == ShapeCatalog::Group) AcceptMembers(source, shape);
  }

  void AcceptMembers(KVmlShape& source, AbstractShape* shape) {
    auto group = MeasureGroup(source.retained->element, source.MakeShapeStyle());
    group.shape = shape && shape->IsGroup() ? shape : nullptr;
    AcceptChildren(source.retained->element, &group);
    // Members that have twins stay where the drawing has put them.
    if (group.shape && shape->Children().empty()) shape->Layer().RemoveShape(*shape);
  }

  KVmlShape Read(pugi::xml_node element) const {
    auto shape = TakeShape(element);
    auto retained = std::make_shared<vml::Retained>();
    retained->document = document_;
    retained->element = element;
    if (shape.catalog != ShapeCatalog::ShapeType) {
      retained->hidden = TakeHidden(element);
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
    if (!source.id.empty() && (isControl || shape.name.empty())) shape.name = source.id;
    // The client data tells whether a comment shows, and a twin knows of itself.
    if (!shape.comment) shape.hidden = shape.hidden || source.retained->hidden;

    auto& markup = *(shape.vmlMarkup = std::make_unique<VmlMarkup>());
    markup.form.catalog = source.catalog;
    markup.form.spt = source.spt;
    markup.form.refersToType = source.refersToType;
    markup.form.path = source.path;
    markup.form.retained = source.retained;
    // What the place was read from, so that a shape that stays where it was keeps its lengths.
    markup.form.style = source.style;
    if (source.clientData) markup.form.MakeClientData().anchor = source.clientData->anchor;
    if (source.textbox)
      markup.form.MakeTextbox().style.textAnchor = source.textbox->style.textAnchor;
    if (!shape.IsGroup()) ResolveImages(shape, source.retained->element);

    adaptor_.OnShapeCreated(shape);
    if (source.id.empty()) markup.nameWithoutId = shape.name;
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
  const auto bytes = ReadAll(*part.GetStream());
  if (!bytes.empty()) host::Acceptor(host::ParseVml(bytes), adaptor).Run();
}
