/*
 * Reads names, attributes, text and children from a pugixml tree through light element handles,
 * resolving namespace prefixes on demand. WalkXml drives a tree of handlers over the elements, and
 * ReadXml parses a whole stream before starting that walk. Names are views into the tree, so they
 * must not outlive the document.
 */
#include "host/xml/xml_tree.h"
#include "platform/text.h"

using host::ElementOf;
using host::NodeOf;

XmlName XmlElement::Name() const {
  const std::string_view name = NodeOf(*this).name();
  const auto colon = name.find(':');
  const auto prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
  return {host::NamespaceOf(NodeOf(*this), prefix), LocalName()};
}

std::string_view XmlElement::LocalName() const {
  const std::string_view name = NodeOf(*this).name();
  // Without a colon, find gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  return name.substr(name.find(':') + 1);
}

// The local name is compared first, as resolving the namespace searches the ancestors' attributes.
bool XmlElement::Is(XmlName name) const { return LocalName() == name.local && Name() == name; }

std::optional<WStr> XmlElement::Attr(XmlName name) const {
  const auto attribute = host::FindAttribute(NodeOf(*this), name);
  if (!attribute) return std::nullopt;
  return FromUtf8(attribute.value());
}

std::optional<i64> XmlElement::IntAttr(XmlName name) const {
  // An absent attribute is parsed as empty text, so callers cannot tell it from an empty one.
  return ParseInt(Attr(name).value_or(WStr()));
}

std::optional<double> XmlElement::DoubleAttr(XmlName name) const {
  return ParseDouble(Attr(name).value_or(WStr()));
}

std::optional<bool> XmlElement::BoolAttr(XmlName name) const {
  const auto text = Attr(name);
  // Matches exactly: an absent attribute equals neither text, and "TRUE" gives no value.
  if (text == u"1" || text == u"true") return true;
  if (text == u"0" || text == u"false") return false;
  return std::nullopt;
}

// Joins the element's direct text only: <a>x<b>y</b>z</a> gives "xz".
WStr XmlElement::Text() const {
  WStr text;
  for (const auto child : NodeOf(*this)) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += FromUtf8(child.value());
    }
  }
  return text;
}

XmlElement XmlElement::Child(XmlName name) const {
  for (const auto child : NodeOf(*this)) {
    if (ElementOf(child).Is(name)) return ElementOf(child);
  }
  // An empty element has no children or attributes, so lookups can be chained without a check at
  // each step.
  return {};
}

std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> children;
  for (const auto child : NodeOf(*this)) {
    if (child.type() == pugi::node_element) children.push_back(ElementOf(child));
  }
  return children;
}

std::vector<XmlElement> XmlElement::Children(XmlName name) const {
  auto children = Children();
  std::erase_if(children, [&](XmlElement child) { return !child.Is(name); });
  return children;
}

void WalkXml(XmlElement element, XmlAttrHandler& handler) {
  // A handler that declines here gets neither the children nor LeaveElement.
  if (!handler.SetAttributes(element)) return;
  // Through the tree, without a list of the children beside it.
  for (const auto node : NodeOf(element)) {
    if (node.type() != pugi::node_element) continue;
    const auto child = ElementOf(node);
    // A null handler skips the child with all below it.
    if (auto* childHandler = handler.EnterSubElement(child.Name())) WalkXml(child, *childHandler);
  }
  handler.LeaveElement(element);
}

bool NamesARelationship(XmlElement element) {
  return host::NamesRelationship(NodeOf(element), [](std::string_view) { return true; });
}

bool IsStoredInDeclaredEncoding(ByteView bytes) { return host::DeclaresItsEncoding(bytes); }

void ReadXml(IStream& stream, XmlAttrHandler& handler) {
  // Damaged markup throws here, before the handler has seen anything. The tree is freed on return,
  // so a handler must copy what it keeps.
  const auto document = host::ParseXml(ReadAll(stream));
  WalkXml(ElementOf(document.document_element()), handler);
}
