#include "host/package/manifests.h"

#include <algorithm>

#include "host/package/part.h"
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

/// Prints one element at a time, as a tree of them all would print: a save of many parts has
/// many of them.
class ManifestWriter {
 public:
  ManifestWriter(IStream& target, std::string_view rootName, std::string_view uri)
      : target_(target), rootName_(rootName) {
    Append(XmlDeclaration());
    Append("<");
    Append(rootName);
    Append(" xmlns=\"");
    Append(uri);
    Append("\">");
  }

  /// Valid until the next call.
  pugi::xml_node Element(const char* name) {
    if (element_) Print();
    element_.reset();
    return element_.append_child(name);
  }

  void Finish() {
    if (element_) Print();
    Append("</");
    Append(rootName_);
    Append(">");
    WriteAll(target_, pending_);
  }

 private:
  static constexpr size_t kMostPending = 1 << 16;

  void Print() {
    Append(ToMarkup(element_.first_child()));
    if (pending_.size() >= kMostPending) {
      WriteAll(target_, pending_);
      pending_.clear();
    }
  }

  void Append(std::string_view text) { pending_.insert(pending_.end(), text.begin(), text.end()); }

  IStream& target_;
  std::string_view rootName_;
  pugi::xml_document element_;
  Bytes pending_;
};

}  // namespace

// Without a tree, since a package may name hundreds of thousands of parts.
ContentTypes::ContentTypes(ByteView xml) {
  ReadFlatXml(xml, [&](const FlatXmlElement& entry) {
    auto contentType = entry.Attr("ContentType").value_or(WStr());
    if (entry.LocalName() == u"Default") {
      byExtension_[ToLower(entry.Attr("Extension").value_or(WStr()))] = std::move(contentType);
    } else {
      const auto name = ResolveTarget({}, entry.Attr("PartName").value_or(WStr()));
      byPartName_[ToLower(name)] = Shared(contentType);
    }
  });
}

u32 ContentTypes::Shared(const WStr& contentType) {
  const auto found = std::ranges::find(contentTypes_, contentType);
  if (found != contentTypes_.end()) return static_cast<u32>(found - contentTypes_.begin());
  contentTypes_.push_back(contentType);
  return static_cast<u32>(contentTypes_.size() - 1);
}

WStr ContentTypes::Of(WStrView partName) const {
  const auto key = ToLower(partName);
  if (const auto found = byPartName_.find(key); found != byPartName_.end()) {
    return contentTypes_[found->second];
  }
  const auto found = byExtension_.find(WStr(ExtensionOf(key)));
  return found == byExtension_.end() ? WStr() : found->second;
}

// The first part with an extension gives its default, as the workbook does for "bin"; a part of
// another type, or of none, is named alone. The parts are named in the order of their names in
// lower case.
void WriteContentTypes(std::span<const std::unique_ptr<Part>> parts, IStream& target) {
  std::map<WStr, WStrView> byExtension{
      {u"rels", u"application/vnd.openxmlformats-package.relationships+xml"},
      {u"xml", u"application/xml"}};
  std::vector<const Part*> named;
  for (const auto& part : parts) {
    const auto extension = ToLower(ExtensionOf(part->GetPartUrl()));
    if (!extension.empty()) byExtension.emplace(extension, part->ContentType());
    const auto found = byExtension.find(extension);
    if (found == byExtension.end() || found->second != part->ContentType()) {
      named.push_back(part.get());
    }
  }
  const auto keyOf = [](const Part* part) { return ToLower(part->GetPartUrl()); };
  std::stable_sort(named.begin(), named.end(),
                   [&](const Part* left, const Part* right) { return keyOf(left) < keyOf(right); });
  // Of two names that differ only in case, the first.
  named.erase(
      std::unique(named.begin(), named.end(),
                  [&](const Part* left, const Part* right) { return keyOf(left) == keyOf(right); }),
      named.end());

  ManifestWriter xml(target, "Types", kTypesNamespace);
  for (const auto& [extension, contentType] : byExtension) {
    const auto entry = xml.Element("Default");
    SetAttribute(entry, "Extension", extension);
    SetAttribute(entry, "ContentType", contentType);
  }
  for (const auto* part : named) {
    const auto entry = xml.Element("Override");
    SetAttribute(entry, "PartName", u'/' + part->GetPartUrl());
    SetAttribute(entry, "ContentType", part->ContentType());
  }
  xml.Finish();
}

std::vector<Relationship> ParseRelationships(Bytes xml,
                                             const std::function<WStrView(const WStr&)>& shared) {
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
      use(std::move(*id), *type, std::move(*target), entry.Attr("TargetMode") == kExternalMode);
    });
  };
  size_t count = 0;
  readEach([&](auto&&...) { ++count; });
  std::vector<Relationship> relationships;
  relationships.reserve(count);
  readEach([&](WStr id, const WStr& type, WStr target, bool external) {
    relationships.push_back({.id = std::move(id),
                             .type = shared(type),
                             .target = std::move(target),
                             .external = external});
  });
  return relationships;
}

void WriteRelationships(std::span<const Relationship> relationships, IStream& target) {
  ManifestWriter xml(target, "Relationships", kRelationshipsNamespace);
  for (const auto& relationship : relationships) {
    const auto entry = xml.Element("Relationship");
    SetAttribute(entry, "Id", relationship.id);
    SetAttribute(entry, "Type", relationship.type);
    SetAttribute(entry, "Target", relationship.target);
    if (relationship.external) SetAttribute(entry, "TargetMode", kExternalMode);
  }
  xml.Finish();
}

}  // namespace host
