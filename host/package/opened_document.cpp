#include "host/package/document.h"
#include "host/package/manifests.h"
#include "host/package/part_names.h"
#include "host/package/zip_writer.h"
#include "platform/file.h"
#include "platform/text.h"

namespace host {
namespace {

class OpenedDocument final : public Document {
 public:
  // A part is made only when it is asked for, since a package may have many entries that nothing
  // relates, and each part costs more than its entry.
  OpenedDocument(std::shared_ptr<ZipReader> zip, ContentTypes types)
      : zip_(std::move(zip)), types_(std::move(types)) {
    for (const auto& entry : zip_->Entries()) {
      if (entry.name.ends_with(u'/')) continue;
      unvisited_.emplace(std::hash<WStr>{}(UpperNameOf(entry)), &entry);
    }
  }

  u64 TotalSize() const override { return zip_->TotalSize(); }
  void CheckPartsRead() override { zip_->CheckEntriesRead(); }

  void CopyReplacing(const OpenXmlPart& part, ByteView content, IStream& target) override {
    ZipWriter copy(target);
    for (const auto& entry : zip_->Entries()) {
      if (&entry == entries_.at(&part)) {
        copy.Add(entry.name, Deflate(content));
      } else {
        copy.Copy(*zip_, entry);
      }
    }
    copy.Finish();
  }

  ComPtr<IStream> StreamOf(const Part& part) override {
    return zip_->OpenEntry(*entries_.at(&part));
  }

  std::shared_ptr<const PackedContent> PackedOf(const Part& part) override {
    return std::make_shared<StoredEntry>(zip_, *entries_.at(&part));
  }

  void PersistPacked(const Part& /*part*/,
                     std::shared_ptr<const PackedContent> /*content*/) override {
    Throw(STG_E_ACCESSDENIED);
  }

  std::vector<Relationship> StoredRelationshipsOf(const Part& part) override {
    const auto* stored = FindPartByUrl(RelationshipsNameOf(part.GetPartUrl()));
    if (!stored) return {};
    auto relationships = ParseRelationships(ReadAll(*StreamOf(*stored)));
    for (auto& relationship : relationships) {
      if (!relationship.external) relationship.part = TargetOf(part, relationship);
    }
    return relationships;
  }

  void Finish() override { Throw(STG_E_ACCESSDENIED); }
  void FinishPart(const Part& /*part*/) override { Throw(STG_E_ACCESSDENIED); }
  Part& NewPart(PartType /*type*/) override { Throw(STG_E_ACCESSDENIED); }

 private:
  // Writers disagree on whether an entry's name keeps the escapes of its target.
  Part* TargetOf(const Part& source, const Relationship& relationship) {
    const auto name = ResolveTarget(source.GetPartUrl(), relationship.target);
    auto* part = FindPartByUrl(name);
    return part ? part : FindPartByUrl(Unescaped(name));
  }

  static WStr UpperNameOf(const ZipReader::Entry& entry) {
    return ToUpper(ResolveTarget({}, entry.name));
  }

  // Of entries with one name, the first.
  Part* FindUnvisited(const WStr& upperName) override {
    auto visited = unvisited_.end();
    for (auto [it, end] = unvisited_.equal_range(std::hash<WStr>{}(upperName)); it != end; ++it) {
      if ((visited == unvisited_.end() || it->second->index < visited->second->index) &&
          UpperNameOf(*it->second) == upperName) {
        visited = it;
      }
    }
    if (visited == unvisited_.end()) return nullptr;
    // From now on the part is found by its name.
    const auto* entry = visited->second;
    unvisited_.erase(visited);
    const auto name = ResolveTarget({}, entry->name);
    auto& part = Keep({.contentType = types_.Of(name), .name = name});
    entries_[&part] = entry;
    return &part;
  }

  std::shared_ptr<ZipReader> zip_;
  ContentTypes types_;
  // By the hash of the upper-case name, which costs less than the name.
  std::unordered_multimap<size_t, const ZipReader::Entry*> unvisited_;
  std::unordered_map<const OpenXmlPart*, const ZipReader::Entry*> entries_;
};

std::optional<ContentTypes> ReadContentTypes(ZipReader& zip) {
  for (const auto& entry : zip.Entries()) {
    if (EqualsNoCase(entry.name, kContentTypesName)) {
      return ContentTypes(ReadAll(*zip.OpenEntry(entry)));
    }
  }
  return std::nullopt;
}

}  // namespace
}  // namespace host

std::unique_ptr<SpreadsheetDocument> SpreadsheetDocument::Open(WStrView path) {
  return Open(*OpenFileStream(path, FileMode::Read));
}

std::unique_ptr<SpreadsheetDocument> SpreadsheetDocument::Open(IStream& stream) {
  auto zip = host::ZipReader::Open(stream);
  auto types = zip ? host::ReadContentTypes(*zip) : std::nullopt;
  if (!types) return nullptr;
  return std::make_unique<host::OpenedDocument>(std::move(zip), std::move(*types));
}
