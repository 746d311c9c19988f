#pragma once

#include <memory>
#include <optional>

#include "host/package/zip_reader.h"
#include "sdk/package_parts.h"

namespace host {

class Document;

/// The relationships of a part, and their indexes.
struct RelationshipTable {
  void Add(Relationship relationship);
  /// Of the one at `i` in `all`, which comes after those indexed.
  void Index(size_t i);
  /// The first with that id.
  std::optional<size_t> FindId(WStrView id) const;
  void Place(u32 hash, u32 place);

  std::vector<Relationship> all;
  std::vector<PartKind> kinds;
  /// The hash of an id and the place in `all` of the first relationship with it, by open
  /// addressing in a table at most half full: a part may have hundreds of thousands of
  /// relationships, which a map would give a node each.
  struct IdSlot {
    u32 hash = 0;
    u32 place = kNoPlace;
  };
  static constexpr u32 kNoPlace = UINT32_MAX;
  std::vector<IdSlot> byId;
  size_t ids = 0;

  /// Of the relationships that lead to `part`, the places in `all`, the last added first.
  std::vector<size_t> PlacesOf(const OpenXmlPart& part) const;
  /// The place in `all` of each relationship that leads to a part, by open addressing in a table
  /// at most half full, as for the ids.
  std::vector<u32> byPart;
  size_t related = 0;
};

/// A part of any kind, opened or added. Its document has its content.
class Part final : public WorkbookPart, public WorksheetPart {
 public:
  /// Of an opened part, `stored` is its entry, which outlives it. `number` is its place among the
  /// parts of its document.
  Part(Document& document, PartType type, const ZipReader::Entry* stored = nullptr,
       u32 number = kNoNumber);

  static constexpr u32 kNoNumber = UINT32_MAX;

  PartKind Kind() const override;
  const WStr& GetPartUrl() const override { return *name_; }
  const WStr& ContentType() const override { return *contentType_; }
  ComPtr<IStream> GetStream() override;
  std::shared_ptr<const PackedContent> Packed() override;
  void PersistPacked(std::shared_ptr<const PackedContent> content) override;
  void Read(XmlAttrHandler& handler, IProgressCallback* progress) override;
  void Finish() override;

  std::span<const Relationship> Relationships() const override { return Table().all; }
  const Relationship* FindRelationship(WStrView id) const override;
  OpenXmlPart* FindPart(PartKind kind) const override;
  OpenXmlPart* FindPart(PartKind kind, WStrView id) const override;
  std::vector<OpenXmlPart*> FindParts(PartKind kind) const override;
  WStr IdOf(const OpenXmlPart& part) const override;

  OpenXmlPart& AddPart(PartKind kind) override { return AddPart(PartTypeOf(kind)); }
  OpenXmlPart& AddPart(const PartType& type) override;
  OpenXmlPart& AddUnrelatedPart(const PartType& type) override;
  WStr Relate(OpenXmlPart& part, WStrView type, WStrView id) override;
  WStr AddExternalRelationship(WStrView type, WStrView target, WStrView id) override;
  WStr AddLocationRelationship(WStrView type, WStrView target) override;

  SheetKind GetSheetType(WStrView id) const override;
  WorksheetPart* GetWorksheetPart(WStrView id) const override;
  WorksheetPart* AddWorksheetPart(SheetKind kind) override;
  WorksheetPart* GetWorksheetPart(i32 sheetIndex) const override;

  /// Null for an added part and for the root.
  const ZipReader::Entry* Stored() const { return stored_; }
  bool IsOf(const Document& document) const { return &document_ == &document; }
  /// Of the root, kNoNumber.
  u32 Number() const { return number_; }

 private:
  /// Read from the package when first needed.
  const RelationshipTable& Table() const;
  RelationshipTable& TableToAdd();

  /// Gives it an id when it has none.
  WStr AddRelationship(Relationship relationship);

  Document& document_;
  const ZipReader::Entry* stored_;
  // The name of its entry where that is the part's name, as it mostly is, else one that its
  // document keeps: a package may have many parts.
  const WStr* name_;
  // The few types that a package has are shared by all its parts, which may be many.
  const WStr* contentType_;
  const WStr* relationshipType_;
  // Made when first asked for; a part with no relationships, as most are, has none.
  mutable std::unique_ptr<RelationshipTable> relationships_;
  u32 number_;
  mutable bool storedRead_ = false;
  // Of a workbook's part, as they were added.
  std::unique_ptr<std::vector<WorksheetPart*>> sheets_;
};

}  // namespace host
