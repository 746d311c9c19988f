#include "host/package/document.h"
#include "host/package/manifests.h"
#include "host/package/part_names.h"
#include "host/package/zip_writer.h"
#include "platform/file.h"
#include "platform/text.h"

namespace host {
namespace {

constexpr WStrView kNumberPlace = u"#";
constexpr WStrView kUnknownContentType = u"application/octet-stream";

/// Keeps every part deflated until Finish, a large one mostly in a file without a name.
class CreatedDocument final : public Document {
 public:
  explicit CreatedDocument(WStrView path) : file_(path), target_(&file_->Stream()) {}
  explicit CreatedDocument(IStream& target) : target_(&target) {}

  void Finish() override {
    ZipWriter zip(*target_);
    const auto types = MakeCom<DeflatingStream>();
    types_.Write(*types);
    // It names every part, and the writer holds each part that it takes until the end: a book of
    // many parts need not hold both. A package is written once, as the content of each part goes
    // to the writer.
    types_ = {};
    zip.Add(kContentTypesName, types->TakeResult());
    AddRelationships(zip, Root());
    for (const auto* part : parts_) {
      const auto packed = packed_.find(part);
      if (packed != packed_.end()) {
        zip.Copy(part->GetPartUrl(), packed->second->Archive(), packed->second->Entry());
      } else {
        zip.Add(part->GetPartUrl(), streams_.at(part)->TakeResult());
        // What it deflated is the writer's now: a book of many parts need not hold both.
        streams_.erase(part);
      }
      AddRelationships(zip, *part);
    }
    zip.Finish();
    ThrowIfFailed(target_->Commit());
    if (file_) file_->Replace();
  }

  Part& NewPart(PartType type) override {
    type.name = FreeName(SafePartName(type.name));
    if (type.contentType.empty()) type.contentType = kUnknownContentType;
    types_.Add(type.name, type.contentType);
    auto& part = Keep(std::move(type));
    parts_.push_back(&part);
    streams_[&part] = MakeCom<DeflatingStream>();
    return part;
  }

  ComPtr<IStream> StreamOf(const Part& part) override { return streams_.at(&part); }
  std::shared_ptr<const PackedContent> PackedOf(const Part& /*part*/) override { return nullptr; }

  /// Content of another kind is copied through a stream.
  void PersistPacked(const Part& part, std::shared_ptr<const PackedContent> content) override {
    if (auto stored = std::dynamic_pointer_cast<const StoredEntry>(content)) {
      if (streams_.at(&part)->Size() > 0) Throw(STG_E_ACCESSDENIED);
      packed_[&part] = std::move(stored);
    } else if (content) {
      CopyStream(*content->Open(), *streams_.at(&part));
    }
    FinishPart(part);
  }
  void FinishPart(const Part& part) override { streams_.at(&part)->Close(); }
  std::vector<Relationship> StoredRelationshipsOf(const Part& /*part*/) override { return {}; }

  u64 TotalSize() const override { Throw(E_UNEXPECTED); }
  void CheckPartsRead() override { Throw(E_UNEXPECTED); }
  void CopyReplacing(const OpenXmlPart& /*part*/, ByteView /*content*/,
                     IStream& /*target*/) override {
    Throw(E_UNEXPECTED);
  }

 private:
  static void AddRelationships(ZipWriter& zip, const OpenXmlPart& part) {
    if (part.Relationships().empty()) return;
    const auto relationships = MakeCom<DeflatingStream>();
    WriteRelationships(part.Relationships(), *relationships);
    zip.Add(RelationshipsNameOf(part.GetPartUrl()), relationships->TakeResult());
  }

  WStr FreeName(WStr wish) {
    if (wish.find(kNumberPlace) == WStr::npos) {
      if (!FindPartByUrl(wish)) return wish;
      const auto extension = ExtensionOf(wish);
      wish.insert(wish.size() - extension.size() - (extension.empty() ? 0 : 1), kNumberPlace);
    }
    // Pictures share one count whatever their extensions.
    auto& number = lastNumbers_[wish.substr(0, wish.find(kNumberPlace))];
    WStr name;
    do {
      name = ReplaceAll(wish, kNumberPlace, IntToText(++number));
    } while (FindPartByUrl(name));
    return name;
  }

  std::optional<StagedFile> file_;
  ComPtr<IStream> target_;
  ContentTypes types_;
  std::vector<const Part*> parts_;
  std::unordered_map<const Part*, ComPtr<DeflatingStream>> streams_;
  std::unordered_map<const Part*, std::shared_ptr<const StoredEntry>> packed_;
  std::unordered_map<WStr, i64> lastNumbers_;
};

}  // namespace
}  // namespace host

std::unique_ptr<SpreadsheetDocument> SpreadsheetDocument::Create(WStrView path) {
  return std::make_unique<host::CreatedDocument>(path);
}

std::unique_ptr<SpreadsheetDocument> SpreadsheetDocument::Create(IStream& stream) {
  return std::make_unique<host::CreatedDocument>(stream);
}
