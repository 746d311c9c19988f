// What the host keeps of VML beyond the fields that the filter knows.
#pragma once

#include <map>

#include <pugixml.hpp>

#include "platform/text.h"
#include "sdk/vml_client_data.h"
#include "sdk/vml_shape.h"

struct Media;

struct vml::Retained {
  /// The tree of the part that the nodes lie in, which all its shapes share.
  std::shared_ptr<const pugi::xml_document> document;

  /// The shape without what the model has a field for, and the definition of its type, if any.
  pugi::xml_node element;
  pugi::xml_node typeElement;

  bool hidden = false;
  /// What the style said of whether the shape shows, and whether it showed, for a shape that was
  /// read: a note by its client data, any other shape by its style.
  std::optional<WStr> visibility;
  std::optional<bool> shownAsRead;

  /// The style's lengths as the element gave them, which for a member of a group are numbers of
  /// the group's; and whether it placed the shape by "left" and "top" rather than by its margins.
  std::optional<KVmlShapeStyle> styleAsRead;
  bool placedByLeftTop = false;

  /// Whether the element gave its number in an o:spid of its own, also where its id holds it.
  bool statesSpid = false;

  // The rest is for writing.

  /// Whether the client gave the shape a box other than the one it was read with, which the ends
  /// and corners of its outline must then fill.
  bool boxSetAnew = false;

  /// The relationship to the shape's own picture.
  WStr pictureId;

  /// From each relationship id in `element` to the one in the new part.
  std::map<std::string, WStr> newIds;

  /// Of a shape that has no colours in its markup.
  std::optional<KVmlColor> fillColor;
  std::optional<KVmlColor> strokeColor;
};

namespace host {

/// What a VML part said of one of the host's shapes: the few fields of the form that it was read
/// with which a save starts from, rather than a whole form, which is many times their size.
struct VmlMarkup {
  /// The kind of element, its type, its path and its retained markup.
  vml::ShapeCatalog catalog = vml::ShapeCatalog::Shape;
  u32 spt = 0;
  bool refersToType = false;
  vml::KVmlPath path;
  std::shared_ptr<const vml::Retained> retained;

  /// What the place was read from, so that a shape that stays where it was keeps its lengths.
  std::optional<vml::KVmlShapeStyle> style;

  /// Of the client data, where the shape had some: its anchor, its kind and its alignments.
  bool hasClientData = false;
  std::optional<vml::KVmlObjAnchor> anchor;
  WStr objType;
  vml::HAlign hAlign = vml::HAlign::Left;
  vml::VAlign vAlign = vml::VAlign::Top;

  /// The text as it was read, which is written again while the host's text is the same.
  std::optional<vml::KVmlTextbox> textbox;
  std::optional<vml::InsetMode> insetMode;

  /// The pictures of fills and lines, by the relationship id in the markup.
  std::map<std::string, const Media*> images;

  /// The name that the shape went by, when that was not its VML id. It does not become one.
  std::optional<WStr> nameWithoutId;

  /// A form with those fields, and nothing else set.
  vml::KVmlShape Form() const {
    vml::KVmlShape form;
    form.catalog = catalog;
    form.spt = spt;
    form.refersToType = refersToType;
    form.path = path;
    form.retained = retained;
    form.style = style;
    if (hasClientData) {
      auto& data = form.MakeClientData();
      data.anchor = anchor;
      data.objType = objType;
      data.hAlign = hAlign;
      data.vAlign = vAlign;
    }
    form.textbox = textbox;
    form.insetMode = insetMode;
    return form;
  }
};

/// A note shows by its client data, any other shape by its style.
inline bool IsShown(const vml::KVmlShape& shape, const vml::Retained& retained) {
  const auto& data = shape.clientData;
  if (data && EqualsNoCase(data->objType, vml::object_type::kNote)) return data->visible;
  return !retained.hidden;
}

/// The attributes by which VML refers to a relationship.
inline constexpr const char* kRelationshipAttributes[] = {"o:relid", "r:id", "r:href", "r:pict"};

}  // namespace host
