/*
 * Finds, changes and writes nodes of pugixml trees, mostly by local name. TreeEdits stores an undo
 * step with each change and runs the steps backwards when it is destroyed. TreeWriter turns the
 * calls of a writer into nodes below the element that is open. Lookups give a null node when
 * nothing fits, and pugixml accepts such a node in further lookups, so they can be chained without
 * checks.
 */
#include "host/drawing/markup.h"

#include "platform/text.h"
#include "sdk/results.h"

namespace host {

TreeEdits::~TreeEdits() {
  // Each step relies on the tree as its own change left it. If A and then B are removed from the
  // front of a parent, both are recorded as first child; undoing B and then A restores A, B, while
  // the other order would give B, A.
  for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) (*undo)();
}

void TreeEdits::Set(pugi::xml_attribute attribute, const char* value) {
  // The old value is copied into a string, because setting the new one may overwrite the memory
  // that value() points to.
  undo_.emplace_back([attribute, was = std::string(attribute.value())]() mutable {
    attribute.set_value(was.c_str());
  });
  attribute.set_value(value);
}

void TreeEdits::Remove(pugi::xml_node node) {
  auto parent = node.parent();
  // Taken before the move, after which the node has other neighbours. Null means that it was the
  // first child.
  auto before = node.previous_sibling();
  // Moved to the document, beside its root, a node stays in the tree's memory but out of print.
  node.root().append_move(node);
  undo_.emplace_back([parent, before, node]() mutable {
    if (before) {
      parent.insert_move_after(node, before);
    } else {
      parent.prepend_move(node);
    }
  });
}

pugi::xml_node TreeEdits::StandIn(pugi::xml_node node) {
  // The copy goes in while `node` still marks the place. On undoing, the original first returns
  // beside the copy, and then the copy is deleted.
  auto copy = node.parent().insert_copy_after(node, node);
  undo_.emplace_back([copy]() mutable { copy.parent().remove_child(copy); });
  Remove(node);
  return copy;
}

namespace {

template <class Text>
std::optional<pugi::xml_document> ParseOrNone(Text&& text) {
  try {
    return ParseXml(std::forward<Text>(text));
  } catch (const yx_exception& failure) {
    // Only damage to the markup becomes an empty result; other failures say nothing about the text
    // and pass on.
    if (failure.Code() != kDamagedPart) throw;
    return std::nullopt;
  }
}

}  // namespace

std::optional<pugi::xml_document> ParseUnlessMalformed(ByteView bytes) {
  return ParseOrNone(bytes);
}

std::optional<pugi::xml_document> ParseUnlessMalformed(Bytes&& bytes) {
  return ParseOrNone(std::move(bytes));
}

pugi::xml_node ChildNamed(pugi::xml_node parent, std::string_view local) {
  return parent.find_child([&](pugi::xml_node child) { return LocalName(child) == local; });
}

pugi::xml_node DescendantNamed(pugi::xml_node root, std::string_view local) {
  return root.find_node([&](pugi::xml_node node) { return LocalName(node) == local; });
}

pugi::xml_node FirstElement(pugi::xml_node parent) {
  return parent.find_child([](pugi::xml_node child) { return child.type() == pugi::node_element; });
}

std::string_view PrefixOf(pugi::xml_node element) {
  const std::string_view name = element.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

void DeclarePrefix(pugi::xml_node element, std::string_view prefix, std::string_view uri) {
  if (prefix.empty()) return SetAttribute(element, "xmlns", uri);
  // Only the default namespace can be undeclared with an empty URI. XML namespaces do not allow
  // that for a prefix, so nothing is written then.
  if (!uri.empty()) SetAttribute(element, QualifiedName("xmlns", prefix).c_str(), uri);
}

std::string QualifiedName(std::string_view prefix, std::string_view local) {
  return std::string(prefix).append(prefix.empty() ? "" : ":").append(local);
}

WStr TextAttribute(pugi::xml_node node, XmlName name) {
  return FromUtf8(FindAttribute(node, name).value());
}

WStr TakeTextAttribute(pugi::xml_node node, XmlName name) {
  auto value = TextAttribute(node, name);
  node.remove_attribute(FindAttribute(node, name));
  return value;
}

void SetOptionalAttribute(pugi::xml_node node, const char* name, i64 value) {
  if (value != 0) {
    SetAttribute(node, name, value);
  } else {
    node.remove_attribute(name);
  }
}

void SetOptionalBoolAttribute(pugi::xml_node node, const char* name, bool value) {
  const auto attribute = node.attribute(name);
  // An attribute spelt "true" is thus not rewritten as 1, and an explicit "0" is not dropped for
  // false.
  if (attribute && attribute.as_bool() == value) return;
  SetOptionalAttribute(node, name, value);
}

pugi::xml_node AppendMarkup(pugi::xml_node parent, std::string_view markup) {
  if (!parent.append_buffer(markup.data(), markup.size())) Throw(E_INVALIDARG);
  // This is the new element as long as the markup ends with it; of several nodes, the last is
  // returned.
  return parent.last_child();
}

pugi::xml_node AppendDrawingRoot(pugi::xml_node parent, const char* name) {
  const auto root = parent.append_child(name);
  SetAttribute(root, "xmlns:xdr", xmlns::kSpreadsheetDrawing);
  SetAttribute(root, "xmlns:a", xmlns::kDrawing);
  SetAttribute(root, "xmlns:r", xmlns::kRelationships);
  return root;
}

void RemoveExtension(pugi::xml_node extension) {
  auto list = extension.parent();
  list.remove_child(extension);
  if (!list.first_child()) list.parent().remove_child(list);
}

void TreeWriter::StartElement(WStrView name) {
  const auto utf8 = ToUtf8(name);
  // The successor counts only while its own parent is open. With children A and S and S as
  // successor, a new X gives A, X, S, while elements inside X are appended. Without a successor
  // its parent is null, which never equals an open element.
  open_ = successor_.parent() == open_ ? open_.insert_child_before(utf8.c_str(), successor_)
                                       : open_.append_child(utf8.c_str());
}

void TreeWriter::WriteAttr(WStrView name, WStrView value) {
  SetAttribute(open_, ToUtf8(name).c_str(), value);
}

void TreeWriter::WriteAttrRaw(WStrView name, WStrView escapedValue) {
  pugi::xml_document parsed;
  // The value is already escaped, and the tree escapes again when it prints. Parsing it first
  // turns "a&amp;b" into a&b, which prints as "a&amp;b" and not as "a&amp;amp;b".
  const auto holder = AppendMarkup(parsed, "<e v=\"" + ToUtf8(escapedValue) + "\"/>");
  WriteAttr(name, TextAttribute(holder, "v"));
}

void TreeWriter::WriteText(WStrView text) {
  open_.append_child(pugi::node_pcdata).set_value(ToXmlText(text).c_str());
}

void TreeWriter::WriteRaw(WStrView markup) { WriteRawBytes(ToUtf8(markup)); }

void TreeWriter::WriteRawBytes(std::string_view utf8Markup) { AppendMarkup(open_, utf8Markup); }

}  // namespace host
