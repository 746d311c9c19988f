#include <set>
#include <string_view>
#include <vector>

#include "host/vml/css.h"
#include "host/vml/markup.h"
#include "host/vml/retained.h"
#include "host/vml/shape_element.h"
#include "host/vml/templates.h"
#include "host/xml/xml_tree.h"
#include "platform/text.h"
#include "sdk/package.h"
#include "sdk/shape_ids.h"
#include "sdk/vml_export.h"

namespace host {
namespace {

using vml::KVmlShape;

/// An attribute whose target was lost goes, so that no id dangles.
void RenewRelationships(pugi::xml_node element, const std::map<std::string, WStr>& newIds) {
  for (auto child : element.children()) {
    for (const auto* name : kRelationshipAttributes) {
      const auto found = newIds.find(child.attribute(name).value());
      if (found == newIds.end() || found->second.empty()) {
        child.remove_attribute(name);
      } else {
        SetAttribute(child, name, found->second);
      }
    }
  }
}

/// Attributes that a save sets are appended, and would change places with the declarations that
/// a shape takes from the part around it when the saved file is saved again.
void PutDeclarationsLast(pugi::xml_node element) {
  std::vector<pugi::xml_attribute> declarations;
  for (const auto attribute : element.attributes()) {
    if (std::string_view(attribute.name()).starts_with("xmlns")) declarations.push_back(attribute);
  }
  for (const auto declaration : declarations) {
    element.append_copy(declaration);
    element.remove_attribute(declaration);
  }
}

/// The style follows the type, as a shape that is read again has it.
void PutStyleAfterType(pugi::xml_node element) {
  const auto style = element.attribute("style");
  const auto type = element.attribute("type");
  if (!style || !type || type.next_attribute() == style) return;
  element.insert_copy_after(style, type);
  element.remove_attribute(style);
}

void SetPicture(pugi::xml_node element, WStrView id) {
  auto imageData = element.child("v:imagedata");
  if (!imageData) imageData = element.prepend_child("v:imagedata");
  SetAttribute(imageData, "o:relid", id);
}

class PartWriter {
 public:
  PartWriter() : root_(AppendVmlRoot(document_)) {
    auto layout = root_.append_child("o:shapelayout");
    layout.append_attribute("v:ext") = "edit";
    idMap_ = layout.append_child("o:idmap");
    idMap_.append_attribute("v:ext") = "edit";
  }

  void Add(const KVmlShape& shape) {
    if (shape.catalog == vml::ShapeCatalog::ShapeType) {
      Define(StandardShapeType(shape.spt));
    } else {
      AddShape(shape, *shape.retained);
    }
  }

  std::string Finish() {
    WStr list;
    for (const auto block : idBlocks_) list += (list.empty() ? u"" : u",") + IntToText(block);
    SetAttribute(idMap_, "data", list);
    return ToVmlPart(root_);
  }

 private:
  /// The first definition of an id holds.
  void Define(pugi::xml_node type) {
    if (type && typeIds_.insert(type.attribute("id").value()).second) {
      RenewRelationships(AppendCopy(root_, type), {});
    }
  }

  void AddShape(const KVmlShape& shape, const vml::Retained& retained) {
    const auto type = retained.typeElement ? retained.typeElement : StandardShapeType(shape.spt);
    if (shape.refersToType) Define(type);

    auto element = AppendCopy(root_, retained.element);
    if (shape.refersToType && type) {
      SetAttribute(element, "type", u'#' + TextOf(type, "id"));
    } else if (TextOf(element, "type").empty()) {
      element.remove_attribute("type");
    }
    SetStacking(element, shape);
    if (retained.fillColor) SetAttribute(element, "fillcolor", ColorText(*retained.fillColor));
    if (retained.strokeColor) {
      SetAttribute(element, "strokecolor", ColorText(*retained.strokeColor));
    }
    RenewRelationships(element, retained.newIds);
    if (!retained.pictureId.empty()) SetPicture(element, retained.pictureId);
    WriteShape(shape, element);
    PutStyleAfterType(element);
    PutDeclarationsLast(element);
    idBlocks_.insert(shape.indexId.value_or(0) / IShapeIds::kBlockSize);
  }

  /// A shape that has no place in the stack of its own lies on those before it.
  void SetStacking(pugi::xml_node element, const KVmlShape& shape) {
    CssStyle css(TextOf(element, "style"));
    css.AddMissing(CssStyle(u"z-index:" + IntToText(++shapeCount_)));
    if (shape.retained->hidden) {
      css.Add(u"visibility", u"hidden");
    } else if (shape.clientData && shape.clientData->visible) {
      css.Add(u"visibility", u"visible");
    }
    SetAttribute(element, "style", css.Text());
  }

  pugi::xml_document document_;
  pugi::xml_node root_;
  pugi::xml_node idMap_;
  std::set<std::string> typeIds_;
  std::set<u32> idBlocks_;
  u32 shapeCount_ = 0;
};

}  // namespace
}  // namespace host

void vml::Persist(OpenXmlPart& part, ILegacyDgCallback& shapes) {
  host::PartWriter writer;
  while (const auto shape = shapes.Pop()) writer.Add(*shape);
  part.Persist(AsBytes(writer.Finish()));
}
