// Small tools for drawing markup. The same elements occur in the namespaces of sheet drawings, of
// chart drawings and of extensions, so they are found by their local names.
#pragma once

#include <functional>
#include <vector>

#include "host/xml/xml_tree.h"
#include "sdk/xml_namespaces.h"
#include "sdk/xml_writer.h"

namespace host {

constexpr XmlName RelationshipAttribute(std::string_view local) {
  return {xmlns::kRelationships, local};
}

inline std::string_view LocalName(pugi::xml_node node) { return ElementOf(node).LocalName(); }

/// None for bytes that do not parse, which their owner then leaves out or carries elsewhere.
std::optional<pugi::xml_document> ParseUnlessMalformed(ByteView bytes);
std::optional<pugi::xml_document> ParseUnlessMalformed(Bytes&& bytes);

/// The first such child, or descendant; null when there is none.
pugi::xml_node ChildNamed(pugi::xml_node parent, std::string_view local);
pugi::xml_node DescendantNamed(pugi::xml_node root, std::string_view local);

/// The first child that is an element.
pugi::xml_node FirstElement(pugi::xml_node parent);

/// Changes to a tree that is kept, undone in the reverse order when this goes: a save prints the
/// tree as the saved part wants it, where a copy of a large tree would take as much again.
class TreeEdits {
 public:
  TreeEdits() = default;
  TreeEdits(const TreeEdits&) = delete;
  TreeEdits& operator=(const TreeEdits&) = delete;
  ~TreeEdits();

  void Set(pugi::xml_attribute attribute, const char* value);

  /// Takes `node` out of the tree that prints; it comes back where it was.
  void Remove(pugi::xml_node node);

  /// A copy of `node` that stands in its place, to be changed as the saved part wants it.
  pugi::xml_node StandIn(pugi::xml_node node);

 private:
  std::vector<std::function<void()>> undo_;
};

/// Calls `visit` for `root` and every element below it, in the order of the document.
template <class Visit>
void ForEachElement(pugi::xml_node root, const Visit& visit) {
  visit(root);
  for (const auto child : root) {
    if (child.type() == pugi::node_element) ForEachElement(child, visit);
  }
}

/// Empty for the default namespace.
std::string_view PrefixOf(pugi::xml_node element);
void DeclarePrefix(pugi::xml_node element, std::string_view prefix, std::string_view uri);

std::string QualifiedName(std::string_view prefix, std::string_view local);

/// Empty for an attribute that is absent.
WStr TextAttribute(pugi::xml_node node, XmlName name);

/// The same, and removes the attribute.
WStr TakeTextAttribute(pugi::xml_node node, XmlName name);

/// False and 0 are written by leaving the attribute out.
void SetOptionalAttribute(pugi::xml_node node, const char* name, i64 value);

/// The same for a Boolean, but an attribute that already means `value` stays as the file spelt it.
void SetOptionalBoolAttribute(pugi::xml_node node, const char* name, bool value);

/// Appends the element that a well-formed text spells.
pugi::xml_node AppendMarkup(pugi::xml_node parent, std::string_view markup);

/// Appends an element on which the prefixes xdr, a and r are declared.
pugi::xml_node AppendDrawingRoot(pugi::xml_node parent, const char* name);

/// Removes an extension with the list that holds it, when that is all the list holds.
void RemoveExtension(pugi::xml_node extension);

/// Lets a callback write into a tree. It starts with `element` open.
class TreeWriter final : public IXmlWriter {
 public:
  /// New children of `element` go before `successor` when there is one.
  explicit TreeWriter(pugi::xml_node element, pugi::xml_node successor = {})
      : open_(element), successor_(successor) {}

  void StartElement(WStrView name) override;
  void EndElement(WStrView /*name*/) override { open_ = open_.parent(); }
  void WriteAttr(WStrView name, WStrView value) override;
  void WriteAttrRaw(WStrView name, WStrView escapedValue) override;
  void WriteText(WStrView text) override;
  void WriteRaw(WStrView markup) override;
  void WriteRawBytes(std::string_view utf8Markup) override;

 private:
  pugi::xml_node open_;
  pugi::xml_node successor_;
};

}  // namespace host
