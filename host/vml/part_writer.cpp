#include <deque>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "host/vml/css.h"
#include "host/vml/group.h"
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

/// Prints one shape at a time, as a tree of the whole part would print: a sheet may have a
/// hundred thousand notes. The layout names the blocks of all the ids, so they are known first.
class PartWriter {
 public:
  PartWriter(IStream& target, const std::set<u32>& idBlocks)
      : target_(target), root_(AppendVmlRoot(document_)) {
    auto layout = root_.append_child("o:shapelayout");
    layout.append_attribute("v:ext") = "edit";
    idMap_ = layout.append_child("o:idmap");
    idMap_.append_attribute("v:ext") = "edit";
    WStr list;
    for (const auto block : idBlocks) list += (list.empty() ? u"" : u",") + IntToText(block);
    SetAttribute(idMap_, "data", list);
  }

  void Add(const KVmlShape& shape) {
    if (shape.catalog == vml::ShapeCatalog::ShapeType) {
      DefinePendingType();
      pendingType_ = shape.spt;
    } else {
      TakeLayout(*shape.retained);
      PrintHead();
      PrintOthers();
      AddShape(shape, root_, nullptr);
    }
    PrintFinished();
  }

  void Finish() {
    DefinePendingType();
    PrintHead();
    PrintFinished();
    Append(kEnd);
    WriteAll(target_, pending_);
  }

  /// The blocks of the ids of the shapes and of the members of their groups.
  static void CollectIdBlocks(const KVmlShape& shape, std::set<u32>& blocks) {
    if (shape.catalog == vml::ShapeCatalog::ShapeType) return;
    blocks.insert(shape.indexId.value_or(0) / IShapeIds::kBlockSize);
    for (const auto& member : shape.members) CollectIdBlocks(member, blocks);
  }

 private:
  static constexpr std::string_view kEnd = "</xml>";
  static constexpr size_t kMostPending = 1 << 16;

  /// The root and its layout, once the layout is complete: the first shape may bring the rest of
  /// the layout of the part that it was read from.
  void PrintHead() {
    if (headPrinted_) return;
    headPrinted_ = true;
    pugi::xml_document head;
    auto root = head.append_child(root_.name());
    for (const auto attribute : root_.attributes()) root.append_copy(attribute);
    root.append_copy(idMap_.parent());
    const auto markup = ToVmlPart(root);
    Append(std::string_view(markup).substr(0, markup.size() - kEnd.size()));
  }

  /// What follows the layout is finished.
  void PrintFinished() {
    if (!headPrinted_) return;
    for (auto child = idMap_.parent().next_sibling(); child;) {
      const auto next = child.next_sibling();
      Append(ToVmlMarkup(child));
      root_.remove_child(child);
      child = next;
    }
  }

  /// The part's other elements, each copied as it is printed: they may be many.
  void PrintOthers() {
    PrintFinished();
    for (const auto other : others_) {
      const auto copy = AppendCopy(root_, other);
      Append(ToVmlMarkup(copy));
      root_.remove_child(copy);
    }
    others_.clear();
  }

  void Append(std::string_view text) {
    pending_.insert(pending_.end(), text.begin(), text.end());
    if (pending_.size() >= kMostPending) {
      WriteAll(target_, pending_);
      pending_.clear();
    }
  }

  /// What the part that the shapes were read from says besides its shapes: the rest of its layout,
  /// such as the table of regrouped ids and the rules of connectors, and its other elements.
  void TakeLayout(const vml::Retained& retained) {
    if (!retained.document || layoutTaken_) return;
    layoutTaken_ = true;
    const auto layout = idMap_.parent();
    for (const auto child : retained.document->document_element().children()) {
      if (CatalogOf(child)) continue;
      if (std::string_view(child.name()) != "o:shapelayout") {
        others_.push_back(child);
        continue;
      }
      // Only elements: the white space around an id map that is missing says nothing, and
      // beside the map that the save adds it would not be read again.
      for (const auto part : child.children()) {
        if (part.type() == pugi::node_element && std::string_view(part.name()) != "o:idmap") {
          AppendCopy(layout, part);
        }
      }
    }
  }

  /// A definition that no shape of its type follows is the standard one.
  void DefinePendingType() {
    if (pendingType_) Define(StandardShapeType(*std::exchange(pendingType_, std::nullopt)));
  }

  /// The first definition of an id holds.
  void Define(pugi::xml_node type) {
    if (type && typeIds_.insert(type.attribute("id").value()).second) {
      RenewRelationships(AppendCopy(root_, type), {});
    }
  }

  static pugi::xml_node TypeOf(const KVmlShape& shape) {
    const auto& retained = *shape.retained;
    return retained.typeElement ? retained.typeElement : StandardShapeType(shape.spt);
  }

  /// The definitions of the types that the members of a group refer to stand before the group.
  void DefineMemberTypes(const KVmlShape& group) {
    for (const auto& member : group.members) {
      if (member.refersToType) Define(TypeOf(member));
      DefineMemberTypes(member);
    }
  }

  /// `group` is the one that `parent` stands for, if any.
  void AddShape(const KVmlShape& shape, pugi::xml_node parent, const KVmlShape* group) {
    const auto& retained = *shape.retained;
    const auto type = TypeOf(shape);
    if (!group) {
      // The definition asked for before the first shape of a type is the one that the shape was
      // read with, as the file wrote it; a shape made here has the standard one.
      if (pendingType_ == shape.spt && shape.refersToType) pendingType_.reset();
      DefinePendingType();
      DefineMemberTypes(shape);
    }
    if (shape.refersToType) Define(type);

    auto element = AppendCopy(parent, retained.element);
    // The members are written from the model, each in its place.
    for (auto child = element.first_child(); child;) {
      const auto next = child.next_sibling();
      if (CatalogOf(child)) element.remove_child(child);
      child = next;
    }
    if (shape.refersToType && type) {
      SetAttribute(element, "type", u'#' + TextOf(type, "id"));
    } else if (TextOf(element, "type").empty()) {
      element.remove_attribute("type");
    }
    SetStacking(element, shape, group != nullptr);
    if (retained.fillColor) SetAttribute(element, "fillcolor", ColorText(*retained.fillColor));
    if (retained.strokeColor) {
      SetAttribute(element, "strokecolor", ColorText(*retained.strokeColor));
    }
    RenewRelationships(element, retained.newIds);
    if (!retained.pictureId.empty()) SetPicture(element, retained.pictureId);
    if (group) {
      WriteShape(InGroup(shape, *group), element);
    } else {
      WriteShape(shape, element);
    }
    PutStyleAfterType(element);
    PutDeclarationsLast(element);
    for (const auto& member : shape.members) AddShape(member, element, &shape);
    // The client data is always last.
    if (const auto data = element.child("x:ClientData"); data && !shape.members.empty()) {
      element.append_move(data);
    }
  }

  /// A member counts in the numbers of its group. One that stays where it was keeps its own.
  static KVmlShape InGroup(const KVmlShape& member, const KVmlShape& group) {
    auto placed = member;
    const auto& retained = *member.retained;
    if (!retained.boxSetAnew && retained.styleAsRead) {
      placed.style = retained.styleAsRead;
    } else if (placed.style && group.style) {
      PlaceInGroup(*placed.style, MeasureGroup(group.retained->element, *group.style));
    }
    return placed;
  }

  /// A shape that has no place in the stack of its own lies on those before it; a member of a group
  /// on those of its group.
  void SetStacking(pugi::xml_node element, const KVmlShape& shape, bool isMember) {
    CssStyle css(TextOf(element, "style"));
    if (!isMember) css.AddMissing(CssStyle(u"z-index:" + IntToText(++shapeCount_)));
    const auto& retained = *shape.retained;
    // A shape that shows as it did says so as it did.
    if (retained.shownAsRead == IsShown(shape, retained)) {
      if (retained.visibility) css.Add(u"visibility", *retained.visibility);
    } else if (retained.hidden) {
      css.Add(u"visibility", u"hidden");
    } else if (shape.clientData && shape.clientData->visible) {
      css.Add(u"visibility", u"visible");
    }
    SetAttribute(element, "style", css.Text());
  }

  IStream& target_;
  pugi::xml_document document_;
  pugi::xml_node root_;
  pugi::xml_node idMap_;
  bool layoutTaken_ = false;
  /// Of the retained part, not yet printed.
  std::vector<pugi::xml_node> others_;
  std::set<std::string> typeIds_;
  std::optional<u32> pendingType_;
  u32 shapeCount_ = 0;
  bool headPrinted_ = false;
  Bytes pending_;
};

}  // namespace
}  // namespace host

void vml::Persist(OpenXmlPart& part, ILegacyDgCallback& shapes) {
  const auto target = part.GetStream();
  if (const auto idBlocks = shapes.IdBlocks()) {
    host::PartWriter writer(*target, *idBlocks);
    while (const auto shape = shapes.Pop()) writer.Add(*shape);
    writer.Finish();
    return;
  }
  std::deque<KVmlShape> all;
  std::set<u32> idBlocks;
  while (auto shape = shapes.Pop()) {
    host::PartWriter::CollectIdBlocks(*shape, idBlocks);
    all.push_back(std::move(*shape));
  }
  host::PartWriter writer(*target, idBlocks);
  for (; !all.empty(); all.pop_front()) writer.Add(all.front());
  writer.Finish();
}
