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
  // relates, and each part costs more than its entry. The list of content types, which names each
  // part, is not kept: each entry holds the type it gives, of the few that a package has.
  OpenedDocument(std::shared_ptr<ZipReader> zip, const ContentTypes& types) : zip_(std::move(zip)) {
    const auto& entries = zip_->Entries();
    contentTypes_.reserve(entries.size());
    for (const auto& entry : entries) {
      contentTypes_.push_back(&Shared(types.Of(ResolveTarget({}, entry.name))));
      if (entry.name.ends_with(u'/')) continue;
      unvisited_.emplace(std::hash<WStr>{}(UpperNameOf(entry)), &entry);
    }
  }

  u64 TotalSize() const override { return zip_->TotalSize(); }
  void CheckPartsRead() override { zip_->CheckEntriesRead(); }

  void CopyReplacing(const OpenXmlPart& part, ByteView content, IStream& target) override {
    const auto& replaced = EntryOf(part);
    ZipWriter copy(target);
    for (const auto& entry : zip_->Entries()) {
      if (&entry == &replaced) {
        copy.Add(entry.name, Deflate(content));
      } else {
        copy.Copy(entry.name, *zip_, entry);
      }
    }
    copy.Finish();
  }

  ComPtr<IStream> StreamOf(const Part& part) override { return zip_->OpenEntry(EntryOf(part)); }

  std::shared_ptr<const PackedContent> PackedOf(const Part& part) override {
    zip_->CheckBeforeCopy(EntryOf(part));
    return std::make_shared<StoredEntry>(zip_, EntryOf(part));
  }

  void PersistPacked(const Part& /*part*/,
                     std::shared_ptr<const PackedContent> /*content*/) override {
    Throw(STG_E_ACCESSDENIED);
  }

  std::vector<Relationship> StoredRelationshipsOf(const Part& part) override {
    const auto* stored = FindPartByUrl(RelationshipsNameOf(part.GetPartUrl()));
    if (!stored) return {};
    // Read to the size that the package gives, which its limits bound, as the list of
    // relationships is made beside it.
    const auto stream = StreamOf(*stored);
    Bytes xml;
    xml.reserve(stream->Size());
    Bytes block(size_t{1} << 16);
    while (const auto count = ReadSome(*stream, block)) {
      xml.insert(xml.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count));
    }
    auto relationships = ParseRelationships(
        std::move(xml), [this](const WStr& type) -> WStrView { return Shared(type); });
    for (auto& relationship : relationships) {
      if (!relationship.external) relationship.part = TargetOf(part, relationship);
    }
    return relationships;
  }

  void Finish() override { Throw(STG_E_ACCESSDENIED); }
  void FinishPart(const Part& /*part*/) override { Throw(STG_E_ACCESSDENIED); }
  Part& NewPart(PartType /*type*/) override { Throw(STG_E_ACCESSDENIED); }

 private:
  // Throws for the root and for a part of another package.
  const ZipReader::Entry& EntryOf(const OpenXmlPart& part) const {
    const auto* own = dynamic_cast<const Part*>(&part);
    if (!own || !own->IsOf(*this) || !own->Stored()) Throw(E_INVALIDARG);
    return *own->Stored();
  }

  // Writers disagree on whether an entry's name keeps the escapes of its target. The manifests
  // of the package are no parts, which a save writes anew from what it read of them, and a part
  // is not a part of its own: taken for what its relationship says, it would be saved a second
  // time as something else.
  Part* TargetOf(const Part& source, const Relationship& relationship) {
    const auto name = ResolveTarget(source.GetPartUrl(), relationship.target);
    if (IsManifestName(name) || IsManifestName(Unescaped(name))) return nullptr;
    auto* part = FindPartByUrl(name);
    if (!part) part = FindPartByUrl(Unescaped(name));
    return part == &source ? nullptr : part;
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
    const auto* contentType = contentTypes_[static_cast<size_t>(entry - zip_->Entries().data())];
    return &Keep({.contentType = *contentType, .name = ResolveTarget({}, entry->name)}, entry);
  }

  std::shared_ptr<ZipReader> zip_;
  // Of each entry, in their order.
  std::vector<const WStr*> contentTypes_;
  // By the hash of the upper-case name, which costs less than the name.
  std::unordered_multimap<size_t, const ZipReader::Entry*> unvisited_;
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
  return std::make_unique<host::OpenedDocument>(std::move(zip), *types);
}
