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
    WriteContentTypes(Parts(), *types);
    zip.Add(kContentTypesName, types->TakeResult());
    AddRelationships(zip, Root());
    for (const auto& part : Parts()) {
      // What it deflated is the writer's now: a book of many parts need not hold both.
      auto content = std::exchange(contents_[part->Number()], {});
      if (const auto packed = packed_.find(part->Number()); packed != packed_.end()) {
        zip.Copy(part->GetPartUrl(), packed->second->Archive(), packed->second->Entry());
      } else {
        zip.Add(part->GetPartUrl(),
                content.writing ? content.writing->TakeResult() : std::move(content.deflated));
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
    auto& part = Keep(std::move(type));
    contents_.push_back({.writing = MakeCom<DeflatingStream>()});
    return part;
  }

  // A finished part's stream takes nothing more.
  ComPtr<IStream> StreamOf(const Part& part) override {
    auto& content = ContentOf(part);
    if (content.writing) return content.writing;
    const auto closed = MakeCom<DeflatingStream>();
    closed->Close();
    return closed;
  }

  std::shared_ptr<const PackedContent> PackedOf(const Part& /*part*/) override { return nullptr; }

  /// Content of another kind is copied through a stream.
  void PersistPacked(const Part& part, std::shared_ptr<const PackedContent> content) override {
    auto& own = ContentOf(part);
    if (auto stored = std::dynamic_pointer_cast<const StoredEntry>(content)) {
      if ((own.writing ? own.writing->Size() : own.deflated.size) > 0) Throw(STG_E_ACCESSDENIED);
      packed_[part.Number()] = std::move(stored);
    } else if (content) {
      CopyStream(*content->Open(), *StreamOf(part));
    }
    FinishPart(part);
  }

  // Until the package is written, a finished part holds no more than its deflated bytes.
  void FinishPart(const Part& part) override {
    auto& content = ContentOf(part);
    if (content.writing) content.deflated = std::exchange(content.writing, {})->TakeResult();
  }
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

  /// What a part holds until the package is written.
  struct Content {
    /// Until it is finished.
    ComPtr<DeflatingStream> writing;
    Deflated deflated;
  };

  Content& ContentOf(const Part& part) {
    if (!part.IsOf(*this) || part.Number() >= contents_.size()) Throw(E_INVALIDARG);
    return contents_[part.Number()];
  }

  std::optional<StagedFile> file_;
  ComPtr<IStream> target_;
  // By the number of its part.
  std::vector<Content> contents_;
  // Of the few parts taken as another package stores them, by their numbers.
  std::unordered_map<u32, std::shared_ptr<const StoredEntry>> packed_;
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
