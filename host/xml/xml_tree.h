// The host's XML trees, in which it also retains what the filter does not interpret.
#pragma once

#include <functional>

#include <pugixml.hpp>

#include "sdk/xml.h"

class IXmlWriter;

namespace host {

/// No tree is deeper, so a walk may recurse.
inline constexpr int kMaxXmlDepth = 256;

/// Whether a tree has the comments, the instructions and all the white space of its source.
enum class XmlDetail { Content, Verbatim };

/// Detects the encoding; the tree's text is UTF-8. White space is kept where it is all of an
/// element's content. Throws kDamagedPart for markup that is not one well-formed element or that
/// has a document type, or kLimitExceeded for a tree that is too deep, or many times the size of
/// its text.
pugi::xml_document ParseXml(ByteView bytes, XmlDetail detail = XmlDetail::Content);

/// The same, for text that the tree takes over: it lets the text go before it makes its nodes,
/// where the tree of a view holds its own copy beside the caller's. A part's text is best read in
/// a statement of its own, so that the stream's blocks have gone as well.
pugi::xml_document ParseXml(Bytes&& bytes, XmlDetail detail = XmlDetail::Content);
pugi::xml_document ParseXml(std::string&& text, XmlDetail detail = XmlDetail::Content);

/// Whether markup that parses may also be kept as it is stored: its declaration names the
/// encoding that its bytes are in, or it declares none.
bool DeclaresItsEncoding(ByteView bytes);

/// What ReadFlatXml gives of a child of the root, during the call that hands it over.
class FlatXmlElement {
 public:
  virtual std::u16string_view LocalName() const = 0;
  /// Of an attribute in no namespace.
  virtual std::optional<WStr> Attr(std::string_view local) const = 0;

 protected:
  ~FlatXmlElement() = default;
};

/// Reads a part that is a list of elements in its root, such as a part of relationships, without
/// the tree that ParseXml makes, which takes many times the memory of markup made of short
/// elements. Calls `child` for each child of the root, in order; what lies deeper is left. Checks
/// and throws as ParseXml does.
void ReadFlatXml(ByteView bytes, const std::function<void(const FlatXmlElement&)>& child);

/// Reads a part that is a list of elements in its root, such as the custom properties, one
/// element at a time: calls `child` with each child of the root, in a tree of its own that is
/// valid during the call, in the scope of the root's own start tag. Checks and throws as ParseXml
/// does.
void ReadXmlChildren(ByteView bytes, const std::function<void(pugi::xml_node)>& child);

inline XmlElement ElementOf(pugi::xml_node node) { return XmlElement(node.internal_object()); }

inline pugi::xml_node NodeOf(XmlElement element) {
  return pugi::xml_node(static_cast<pugi::xml_node_struct*>(element.HostNode()));
}

/// The namespace that `prefix` stands for at `node`; empty when it is not declared.
std::string_view NamespaceOf(pugi::xml_node node, std::string_view prefix);

XmlName NameOf(pugi::xml_node owner, pugi::xml_attribute attribute);
pugi::xml_attribute FindAttribute(pugi::xml_node node, XmlName name);

/// Whether the element or one within it names, by an attribute in the relationships namespace, an
/// id for which `lacking` holds. An empty id names no relationship.
bool NamesRelationship(pugi::xml_node root, const std::function<bool(std::string_view)>& lacking);

/// In UTF-8, without the control characters that XML cannot hold even as references.
std::string ToXmlText(WStrView text);

/// Adds the attribute or replaces its value.
void SetAttribute(pugi::xml_node node, const char* name, std::string_view value);
void SetAttribute(pugi::xml_node node, const char* name, WStrView value);
void SetAttribute(pugi::xml_node node, const char* name, i64 value);

/// Appends a copy of `source` to `parent`, declaring on it the namespaces that it inherited and
/// that mean something else, or nothing, in its new place. Throws kLimitExceeded when they are
/// absurdly many or long.
pugi::xml_node AppendCopy(pugi::xml_node parent, pugi::xml_node source);

/// The markup of a node, or of a document's content, in UTF-8 and without a declaration.
std::string ToMarkup(pugi::xml_node node);

/// The same, written into the filter's writer.
void WriteMarkup(IXmlWriter& writer, pugi::xml_node node);

/// A whole part: the declaration and the markup.
Bytes ToXmlPart(pugi::xml_node root);

/// The same, printed into the stream of a part as it goes, which holds no copy of the whole.
void WriteXmlPart(IStream& stream, pugi::xml_node root);

/// What ToXmlPart puts before the markup, for a part that is written piece by piece.
std::string_view XmlDeclaration();

}  // namespace host
