#pragma once

#include <deque>
#include <unordered_set>

#include "host/package/part.h"

namespace host {

/// What an opened and a created package have in common, and what a part asks of either.
class Document : public SpreadsheetDocument {
 public:
  OpenXmlPart& Root() final { return root_; }
  WorkbookPart* GetWorkbookPart() final;
  WorkbookPart& AddWorkbookPart() final;
  Part* FindPartByUrl(WStrView url) final;

  virtual ComPtr<IStream> StreamOf(const Part& part) = 0;
  virtual std::shared_ptr<const PackedContent> PackedOf(const Part& part) = 0;
  virtual void PersistPacked(const Part& part, std::shared_ptr<const PackedContent> content) = 0;
  virtual void FinishPart(const Part& part) = 0;
  virtual std::vector<Relationship> StoredRelationshipsOf(const Part& part) = 0;
  virtual Part& NewPart(PartType type) = 0;

  /// One copy of a type for all the parts that have it; it lives as long as this.
  const WStr& Shared(const WStr& type);

  /// The name of a part that its entry does not give; it lives as long as this.
  const WStr& KeepName(WStr name) { return ownNames_.emplace_back(std::move(name)); }

 protected:
  /// Throws E_UNEXPECTED outside OpenXmlServer's Startup and Shutdown.
  Document();

  /// Of two parts with one name, the first is the one that is found. The part's number is its
  /// place in Parts().
  Part& Keep(PartType type, const ZipReader::Entry* stored = nullptr);

  /// In the order in which they were kept; the root is none of them.
  std::span<const std::unique_ptr<Part>> Parts() const { return parts_; }

  /// A part that has not been asked for before, by its name in upper case; null when there is
  /// none.
  virtual Part* FindUnvisited(const WStr& /*upperName*/) { return nullptr; }

 private:
  Part* FindKept(const WStr& upperName) const;

  // Before the root, which takes its types and name from here.
  std::unordered_set<WStr> sharedTypes_;
  std::deque<WStr> ownNames_;
  Part root_;
  std::vector<std::unique_ptr<Part>> parts_;
  // The number of the first part of each name, by the hash of its name in upper case, in a
  // table at most half full: a package may have tens of thousands of parts, which a map would
  // give a node each.
  struct NameSlot {
    u32 hash = 0;
    u32 number = Part::kNoNumber;
  };
  void PlaceName(NameSlot slot);
  std::vector<NameSlot> partsByUpperName_;
  size_t names_ = 0;
};

}  // namespace host
