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
  OpenedDocument(std::shared_ptr<ZipReader> zip, const ContentTypes& types) : zip_(std::move(zip)) {
    for (const auto& entry : zip_->Entries()) {
      if (entry.name.ends_with(u'/')) continue;
      const auto name = ResolveTarget({}, entry.name);
      entries_[&Keep({.contentType = types.Of(name), .name = name})] = &entry;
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

  std::shared_ptr<ZipReader> zip_;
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
  const auto types = zip ? host::ReadContentTypes(*zip) : std::nullopt;
  if (!types) return nullptr;
  return std::make_unique<host::OpenedDocument>(std::move(zip), *types);
}
