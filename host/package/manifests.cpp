#include "host/package/manifests.h"

#include <algorithm>

#include "host/package/part_names.h"
#include "host/xml/xml_tree.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace host {
namespace {

constexpr const char* kTypesNamespace =
    "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr WStrView kExternalMode = u"External";

// Each shape that uses a relationship keeps a copy of it. No real address comes near this.
constexpr size_t kMaxRelationshipLength = 16'384;

pugi::xml_node AddRoot(pugi::xml_document& document, const char* name, const char* uri) {
  auto root = document.append_child(name);
  root.append_attribute("xmlns") = uri;
  return root;
}

WStr AttributeOf(XmlElement element, const char* name) {
  return element.Attr(name).value_or(WStr());
}

}  // namespace

ContentTypes::ContentTypes()
    : byExtension_{{u"rels", u"application/vnd.openxmlformats-package.relationships+xml"},
                   {u"xml", u"application/xml"}} {}

ContentTypes::ContentTypes(ByteView xml) {
  const auto document = ParseXml(xml);
  for (const auto entry : ElementOf(document.document_element()).Children()) {
    auto contentType = AttributeOf(entry, "ContentType");
    if (entry.LocalName() == "Default") {
      byExtension_[ToLower(AttributeOf(entry, "Extension"))] = std::move(contentType);
    } else {
      const auto name = ResolveTarget({}, AttributeOf(entry, "PartName"));
      byPartName_[ToLower(name)] = {name, std::move(contentType)};
    }
  }
}

WStr ContentTypes::Of(WStrView partName) const {
  const auto key = ToLower(partName);
  if (const auto found = byPartName_.find(key); found != byPartName_.end()) {
    return found->second.contentType;
  }
  const auto found = byExtension_.find(WStr(ExtensionOf(key)));
  return found == byExtension_.end() ? WStr() : found->second;
}

// The first part with an extension gives its default, as the workbook does for "bin".
void ContentTypes::Add(WStrView partName, const WStr& contentType) {
  const auto key = ToLower(partName);
  if (const auto extension = ExtensionOf(key); !extension.empty()) {
    byExtension_.emplace(extension, contentType);
  }
  if (Of(partName) != contentType) byPartName_[key] = {WStr(partName), contentType};
}

Bytes ContentTypes::ToXml() const {
  pugi::xml_document document;
  auto root = AddRoot(document, "Types", kTypesNamespace);
  for (const auto& [extension, contentType] : byExtension_) {
    const auto entry = root.append_child("Default");
    SetAttribute(entry, "Extension", extension);
    SetAttribute(entry, "ContentType", contentType);
  }
  for (const auto& [key, part] : byPartName_) {
    const auto entry = root.append_child("Override");
    SetAttribute(entry, "PartName", u'/' + part.partName);
    SetAttribute(entry, "ContentType", part.contentType);
  }
  return ToXmlPart(root);
}

std::vector<Relationship> ParseRelationships(Bytes xml) {
  const auto document = ParseXml(xml);
  // The tree has its own copy, and a package may hold hundreds of thousands of relationships.
  Bytes().swap(xml);
  const auto root = document.document_element();
  const auto isEntry = [](pugi::xml_node node) { return node.type() == pugi::node_element; };
  std::vector<Relationship> relationships;
  relationships.reserve(std::ranges::count_if(root, isEntry));
  for (const auto node : root) {
    if (!isEntry(node)) continue;
    const auto entry = ElementOf(node);
    relationships.push_back({.id = AttributeOf(entry, "Id"),
                             .type = AttributeOf(entry, "Type"),
                             .target = AttributeOf(entry, "Target"),
                             .external = entry.Attr("TargetMode") == kExternalMode});
    const auto& added = relationships.back();
    if (added.type.size() + added.target.size() > kMaxRelationshipLength) Throw(kLimitExceeded);
  }
  return relationships;
}

Bytes RelationshipsToXml(std::span<const Relationship> relationships) {
  pugi::xml_document document;
  auto root = AddRoot(document, "Relationships", kRelationshipsNamespace);
  for (const auto& relationship : relationships) {
    const auto entry = root.append_child("Relationship");
    SetAttribute(entry, "Id", relationship.id);
    SetAttribute(entry, "Type", relationship.type);
    SetAttribute(entry, "Target", relationship.target);
    if (relationship.external) SetAttribute(entry, "TargetMode", kExternalMode);
  }
  return ToXmlPart(root);
}

}  // namespace host
