#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "sdk/package_parts.h"

namespace host {

class Document;

/// A part of any kind, opened or added. Its document has its content.
class Part final : public WorkbookPart, public WorksheetPart {
 public:
  Part(Document& document, PartType type);

  PartKind Kind() const override;
  const WStr& GetPartUrl() const override { return name_; }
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

 private:
  struct RelationshipTable {
    /// Of the ids in `all`, or of an id to look for: a set of positions costs less than a map
    /// of copies of the ids.
    struct ById {
      using is_transparent = void;
      WStrView IdOf(size_t i) const { return (*all)[i].id; }
      static WStrView IdOf(WStrView id) { return id; }
      size_t operator()(auto key) const { return std::hash<WStrView>{}(IdOf(key)); }
      bool operator()(auto left, auto right) const { return IdOf(left) == IdOf(right); }
      const std::vector<Relationship>* all;
    };

    RelationshipTable() : byId(0, ById{&all}, ById{&all}) {}
    RelationshipTable(const RelationshipTable&) = delete;
    RelationshipTable& operator=(const RelationshipTable&) = delete;

    void Add(Relationship relationship);
    /// Of the one at `i` in `all`, which comes after those indexed.
    void Index(size_t i);

    std::vector<Relationship> all;
    std::vector<PartKind> kinds;
    std::unordered_set<size_t, ById, ById> byId;
    std::unordered_multimap<const OpenXmlPart*, size_t> byPart;
  };

  /// Read from the package when first needed.
  const RelationshipTable& Table() const;
  RelationshipTable& TableToAdd();

  /// Gives it an id when it has none.
  WStr AddRelationship(Relationship relationship);

  Document& document_;
  WStr name_;
  // The few types that a package has are shared by all its parts, which may be many.
  const WStr* contentType_;
  const WStr* relationshipType_;
  // Made when first asked for; a part with no relationships, as most are, has none.
  mutable std::unique_ptr<RelationshipTable> relationships_;
  mutable bool storedRead_ = false;
  std::vector<WorksheetPart*> sheets_;
};

}  // namespace host
