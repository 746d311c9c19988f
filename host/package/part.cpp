/*
 * Gives a part its identity, its content and its relationships. Content and new parts come from
 * the document, while relationships are read from it on first use, indexed by id and by part, and
 * kept in a table that lookups and additions share. The stored ones must be loaded before any is
 * added, which TableToAdd sees to. Sheets added here are also listed in order, apart from the
 * relationships.
 */
#include "host/package/part.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "host/package/document.h"
#include "host/package/part_names.h"
#include "host/package/part_types.h"
#include "host/xml/xml_tree.h"
#include "platform/text.h"
#include "sdk/progress.h"
#include "sdk/results.h"
#include "sdk/xml.h"

namespace host {
namespace {

u32 HashOfId(WStrView id) { return static_cast<u32>(std::hash<WStrView>{}(id)); }

// Parts lie at addresses that share their lowest bits.
size_t HashOfPart(const OpenXmlPart* part) {
  // The upper half of the product is taken because its lowest bits depend only on the lowest bits
  // of the address, and the mask keeps just the low end.
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(part) >> 4) * 0x9E3779B97F4A7C15U >> 32);
}

// Each relationship takes its own slot, even where several lead to one part. The caller leaves a
// free slot, or the search for one would not end.
void PlaceByPart(std::vector<u32>& slots, const std::vector<Relationship>& all, u32 place) {
  const auto mask = slots.size() - 1;
  auto at = HashOfPart(all[place].part) & mask;
  while (slots[at] != RelationshipTable::kNoPlace) at = (at + 1) & mask;
  slots[at] = place;
}

}  // namespace

void RelationshipTable::Add(Relationship relationship) {
  all.push_back(std::move(relationship));
  Index(all.size() - 1);
}

void RelationshipTable::Place(u32 hash, u32 place) {
  const auto mask = byId.size() - 1;
  auto at = hash & mask;
  while (byId[at].place != kNoPlace) at = (at + 1) & mask;
  byId[at] = {hash, place};
}

// Ids are compared exactly, case included; the stored hash spares most of the string comparisons.
std::optional<size_t> RelationshipTable::FindId(WStrView id) const {
  if (byId.empty()) return std::nullopt;
  const auto hash = HashOfId(id);
  const auto mask = byId.size() - 1;
  for (auto at = hash & mask; byId[at].place != kNoPlace; at = (at + 1) & mask) {
    if (byId[at].hash == hash && all[byId[at].place].id == id) return byId[at].place;
  }
  return std::nullopt;
}

// Takes the places in rising order, each once, because `kinds` grows by one at the end and must
// stay in step with `all`.
void RelationshipTable::Index(size_t i) {
  const auto& relationship = all[i];
  // The value of kNoPlace marks a free slot, so it cannot be a place as well.
  if (i >= kNoPlace) Throw(kLimitExceeded);
  // Of relationships with one id, the first is found by it; a later one is still reached by its
  // part or kind.
  if (!FindId(relationship.id)) {
    if ((ids + 1) * 2 > byId.size()) {
      // Sized by the whole list, which Table() fills before it indexes: 100 stored relationships
      // get bit_ceil(200) = 256 slots at once, and the hundredth still fits, as 100 * 2 <= 256.
      std::vector<IdSlot> old(std::max<size_t>(16, std::bit_ceil(all.size() * 2)));
      old.swap(byId);
      for (const auto& slot : old) {
        if (slot.place != kNoPlace) Place(slot.hash, slot.place);
      }
    }
    Place(HashOfId(relationship.id), static_cast<u32>(i));
    ++ids;
  }
  if (relationship.part) {
    if ((related + 1) * 2 > byPart.size()) {
      // Sized by the relationships that have a part, since the others take no slot: the ninth
      // finds `related` at 8 and gets bit_ceil(33) = 64 slots.
      std::vector<u32> old(std::max<size_t>(16, std::bit_ceil(related * 4 + 1)), kNoPlace);
      old.swap(byPart);
      for (const auto place : old) {
        if (place != kNoPlace) PlaceByPart(byPart, all, place);
      }
    }
    PlaceByPart(byPart, all, static_cast<u32>(i));
    ++related;
  }
  kinds.push_back(KindOfRelationship(relationship.type));
}

std::vector<size_t> RelationshipTable::PlacesOf(const OpenXmlPart& part) const {
  std::vector<size_t> places;
  if (byPart.empty()) return places;
  const auto mask = byPart.size() - 1;
  for (auto at = HashOfPart(&part) & mask; byPart[at] != kNoPlace; at = (at + 1) & mask) {
    if (all[byPart[at]].part == &part) places.push_back(byPart[at]);
  }
  // Slots follow the hash and change with growth, so sorting makes the order definite: the latest
  // relationship first.
  std::sort(places.begin(), places.end(), std::greater{});
  return places;
}

// The name is not copied where the entry has the same one, so the entry must outlive the part.
// Otherwise the document keeps it.
Part::Part(Document& document, PartType type, const ZipReader::Entry* stored, u32 number)
    : document_(document),
      stored_(stored),
      name_(stored && stored->name == type.name ? &stored->name
                                                : &document.KeepName(std::move(type.name))),
      contentType_(&document.Shared(type.contentType)),
      relationshipType_(&document.Shared(type.relationshipType)),
      number_(number) {}

// A part of an opened package has an empty relationship type until a table with a relationship to
// it is read.
PartKind Part::Kind() const { return KindOfRelationship(*relationshipType_); }

ComPtr<IStream> Part::GetStream() { return document_.StreamOf(*this); }

std::shared_ptr<const PackedContent> Part::Packed() { return document_.PackedOf(*this); }

void Part::PersistPacked(std::shared_ptr<const PackedContent> content) {
  document_.PersistPacked(*this, std::move(content));
}

void Part::Read(XmlAttrHandler& handler, IProgressCallback* progress) {
  auto text = ReadAll(*GetStream());
  // Taken now, since the text is moved into the parser; progress advances once, after the whole
  // walk.
  const auto size = text.size();
  const auto document = ParseXml(std::move(text));
  WalkXml(ElementOf(document.document_element()), handler);
  if (progress) progress->Advance(size);
}

void Part::Finish() { document_.FinishPart(*this); }

// With `relationships_` set, the table is ready; with only `storedRead_`, there were none to read;
// with neither, they are read now.
const RelationshipTable& Part::Table() const {
  static const RelationshipTable kNone;
  if (relationships_) return *relationships_;
  if (storedRead_) return kNone;
  // A part of relationships that fails to read fails each time it is asked for, never later as
  // a part without relationships, and no table is kept of the ones indexed before a failure.
  auto stored = document_.StoredRelationshipsOf(*this);
  if (stored.empty()) {
    storedRead_ = true;
    return kNone;
  }
  // Indexed where they were read, without a second copy of them all.
  auto made = std::make_unique<RelationshipTable>();
  auto& table = *made;
  table.all = std::move(stored);
  table.kinds.reserve(table.all.size());
  for (size_t i = 0; i < table.all.size(); ++i) {
    const auto& relationship = table.all[i];
    auto* part = dynamic_cast<Part*>(relationship.part);
    // The first relationship that reaches a part without a type gives it one, and later ones leave
    // it.
    if (part && part->relationshipType_->empty()) {
      part->relationshipType_ = &document_.Shared(WStr(relationship.type));
    }
    table.Index(i);
  }
  relationships_ = std::move(made);
  storedRead_ = true;
  return *relationships_;
}

// The pointer lasts until a relationship is added, which may move the list.
const Relationship* Part::FindRelationship(WStrView id) const {
  const auto& table = Table();
  const auto found = table.FindId(id);
  return found ? &table.all[*found] : nullptr;
}

OpenXmlPart* Part::FindPart(PartKind kind) const {
  const auto parts = FindParts(kind);
  return parts.empty() ? nullptr : parts.front();
}

OpenXmlPart* Part::FindPart(PartKind kind, WStrView id) const {
  const auto* found = FindRelationship(id);
  // An id of another kind of relationship gives null, as does one that leads to no part.
  return found && EqualsNoCase(found->type, PartTypeOf(kind).relationshipType) ? found->part
                                                                               : nullptr;
}

std::vector<OpenXmlPart*> Part::FindParts(PartKind kind) const {
  const auto& table = Table();
  std::vector<OpenXmlPart*> parts;
  for (size_t i = 0; i < table.all.size(); ++i) {
    if (table.kinds[i] == kind && table.all[i].part) parts.push_back(table.all[i].part);
  }
  return parts;
}

WStr Part::IdOf(const OpenXmlPart& part) const {
  const auto& table = Table();
  const auto places = table.PlacesOf(part);
  // Where several relationships lead to the part, the id of the latest.
  return places.empty() ? WStr() : table.all[places.front()].id;
}

OpenXmlPart& Part::AddPart(const PartType& type) {
  auto& part = AddUnrelatedPart(type);
  Relate(part, {}, {});
  return part;
}

OpenXmlPart& Part::AddUnrelatedPart(const PartType& type) { return document_.NewPart(type); }

// Reuses a relationship to the part with the same type. If that is rId3, an empty `id` or "rId3"
// returns rId3, while a free "rId9" adds a second one.
WStr Part::Relate(OpenXmlPart& part, WStrView type, WStrView id) {
  if (type.empty()) type = *dynamic_cast<Part&>(part).relationshipType_;
  const auto& table = Table();
  for (const auto place : table.PlacesOf(part)) {
    const auto& relationship = table.all[place];
    if (relationship.type == type && (id.empty() || relationship.id == id)) return relationship.id;
  }
  return AddRelationship({.id = WStr(id),
                          .type = document_.Shared(WStr(type)),
                          .target = RelativeTarget(GetPartUrl(), part.GetPartUrl()),
                          .part = &part});
}

WStr Part::AddExternalRelationship(WStrView type, WStrView target, WStrView id) {
  return AddRelationship({.id = WStr(id),
                          .type = document_.Shared(WStr(type)),
                          .target = WStr(target),
                          .external = true});
}

WStr Part::AddLocationRelationship(WStrView type, WStrView target) {
  return AddRelationship({.type = document_.Shared(WStr(type)), .target = WStr(target)});
}

RelationshipTable& Part::TableToAdd() {
  // Must come first: once `relationships_` is set, Table() returns it and would not read the
  // stored ones.
  Table();
  if (!relationships_) relationships_ = std::make_unique<RelationshipTable>();
  return *relationships_;
}

WStr Part::AddRelationship(Relationship relationship) {
  auto& table = TableToAdd();
  // An id given by the caller must be free; an empty one is replaced below.
  if (table.FindId(relationship.id)) Throw(E_INVALIDARG);
  // With three relationships the first try is rId4, then rId5 if that is taken, until an id is
  // free.
  for (auto number = std::ssize(table.all) + 1; relationship.id.empty(); ++number) {
    if (auto id = u"rId" + IntToText(number); !table.FindId(id)) relationship.id = id;
  }
  table.Add(std::move(relationship));
  return table.all.back().id;
}

SheetKind Part::GetSheetType(WStrView id) const {
  const auto* found = FindRelationship(id);
  return found ? SheetKindOf(KindOfRelationship(found->type)) : SheetKind::Unknown;
}

WorksheetPart* Part::GetWorksheetPart(WStrView id) const {
  if (GetSheetType(id) == SheetKind::Unknown) return nullptr;
  // An id that is not found gives Unknown above, so there is a relationship here, though its part
  // may be null.
  return dynamic_cast<WorksheetPart*>(FindRelationship(id)->part);
}

WorksheetPart* Part::AddWorksheetPart(SheetKind kind) {
  const auto partKind = PartKindOf(kind);
  // A kind without a part still adds a null to the list, so that later sheets keep their index.
  auto* part = partKind == PartKind::Unknown ? nullptr : &AddPart(partKind);
  if (!sheets_) sheets_ = std::make_unique<std::vector<WorksheetPart*>>();
  return sheets_->emplace_back(dynamic_cast<WorksheetPart*>(part));
}

// Counts from zero the sheets added by AddWorksheetPart; null outside that range or for a sheet
// without a part.
WorksheetPart* Part::GetWorksheetPart(i32 sheetIndex) const {
  return sheets_ && sheetIndex >= 0 && sheetIndex < std::ssize(*sheets_) ? (*sheets_)[sheetIndex]
                                                                         : nullptr;
}

}  // namespace host
