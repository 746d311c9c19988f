/*
 * Holds a book's macro project and other parts that are kept as whole blocks of bytes.
 */
#pragma once

#include "sdk/macros.h"

namespace host {

class VbaProject final : public IVbaProject {
 public:
  const IStorage* Storage() const override { return storage_.Get(); }

  void SetStorage(const IStorage& project) override {
    // The copy is made in full before storage_ changes, so a throw on the way leaves the old
    // project and its signatures.
    auto copy = StgCreateDocfile();
    CopyStorage(project, *copy);
    storage_ = std::move(copy);
    // Signatures must therefore be added after the storage is set.
    signatures_.clear();
  }

  std::span<const KeptPart> Signatures() const override { return signatures_; }
  void AddSignature(KeptPart signature) override { signatures_.push_back(std::move(signature)); }

 private:
  ComPtr<IStorage> storage_;
  std::vector<KeptPart> signatures_;
};

template <BookService Id>
class RetainedPart final : public IRetainedPart<Id> {
 public:
  std::optional<ByteView> Content() const override { return content_; }
  void SetContent(ByteView content) override { content_.emplace(content.begin(), content.end()); }

 private:
  // Empty content that was set differs from none.
  std::optional<Bytes> content_;
};

using CommandBars = RetainedPart<BookService::CommandBars>;
using ControlProject = RetainedPart<BookService::ControlProject>;

}  // namespace host
