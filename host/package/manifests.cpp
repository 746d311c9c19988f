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

}  // namespace

ContentTypes::ContentTypes()
    : byExtension_{{u"rels", u"application/vnd.openxmlformats-package.relationships+xml"},
                   {u"xml", u"application/xml"}} {}

// Without a tree, since a package may name hundreds of thousands of parts.
ContentTypes::ContentTypes(ByteView xml) {
  ReadFlatXml(xml, [&](const FlatXmlElement& entry) {
    auto contentType = entry.Attr("ContentType").value_or(WStr());
    if (entry.LocalName() == u"Default") {
      byExtension_[ToLower(entry.Attr("Extension").value_or(WStr()))] = std::move(contentType);
    } else {
      const auto name = ResolveTarget({}, entry.Attr("PartName").value_or(WStr()));
      byPartName_[ToLower(name)] = {name, std::move(contentType)};
    }
  });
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
  // A relationship without an id, a type or a target can lead nowhere, so that only those that
  // have them take room, and the elements are counted first so that the list is made to size.
  const auto readEach = [&](auto&& use) {
    ReadFlatXml(xml, [&](const FlatXmlElement& entry) {
      if (entry.LocalName() != u"Relationship") return;
      auto id = entry.Attr("Id");
      auto type = entry.Attr("Type");
      auto target = entry.Attr("Target");
      if (!id || id->empty() || !type || !target) return;
      if (type->size() + target->size() > kMaxRelationshipLength) Throw(kLimitExceeded);
      use({.id = std::move(*id),
           .type = std::move(*type),
           .target = std::move(*target),
           .external = entry.Attr("TargetMode") == kExternalMode});
    });
  };
  size_t count = 0;
  readEach([&](Relationship) { ++count; });
  std::vector<Relationship> relationships;
  relationships.reserve(count);
  readEach([&](Relationship relationship) { relationships.push_back(std::move(relationship)); });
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
