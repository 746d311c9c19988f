// VML parts as trees, and the small steps of taking typed values out of them.
#pragma once

#include <optional>

#include "host/xml/xml_tree.h"

namespace host {

/// Parses a VML part, which is HTML as much as XML: line breaks are not closed, values are not
/// always quoted, and conditional markers stand between the elements. In the tree the namespaces
/// of VML have their customary prefixes "v", "o", "x" and "r". Throws as ParseXml does. The bytes
/// go before the tree makes its nodes.
pugi::xml_document ParseVml(Bytes bytes);

/// The root of a new part, with the customary prefixes declared.
pugi::xml_node AppendVmlRoot(pugi::xml_document& document);

/// A whole part, less the characters that XML cannot hold, which are dropped from the tree. Like
/// those of other producers it has no declaration.
std::string ToVmlPart(pugi::xml_node root);

/// The same of one node with all it holds, such as a shape of a part printed a shape at a time.
std::string ToVmlMarkup(pugi::xml_node node);

/// Empty for an attribute that is absent.
WStr TextOf(pugi::xml_node node, const char* attribute);

/// Removes an attribute and gives its value.
std::optional<WStr> TakeAttribute(pugi::xml_node node, const char* name);

/// Removes the first child of that name and gives its text.
std::optional<WStr> TakeChild(pugi::xml_node node, const char* name);

/// VML's spellings of a truth value. An empty text is true.
bool ParseVmlBool(WStrView text);
inline WStrView VmlBoolText(bool value) { return value ? u"t" : u"f"; }

}  // namespace host
