/*
 * Finds parts by name and keeps those made so far. A lookup puts the name in upper case, tries the
 * table of kept parts and then asks FindUnvisited, which an opened package answers through Keep,
 * so that the next lookup ends in the table. The table holds hashes and part numbers with linear
 * probing, and Keep fills and grows it.
 */
#include "host/package/document.h"

#include <algorithm>
#include <atomic>

#include "host/package/part_names.h"
#include "platform/text.h"

namespace {

std::atomic<int> runningServers;

}  // namespace

void OpenXmlServer::Startup() { ++runningServers; }

void OpenXmlServer::Shutdown() { --runningServers; }

namespace host {

Document::Document() : root_(*this, {}) {
  if (runningServers <= 0) Throw(E_UNEXPECTED);
}

WorkbookPart* Document::GetWorkbookPart() {
  // The main part of an .xlsx file, or of a text document, is related in the same way.
  auto* main = root_.FindPart(PartKind::Workbook);
  if (main && EndsWithNoCase(main->ContentType(), u"main+xml")) return nullptr;
  return dynamic_cast<WorkbookPart*>(main);
}

WorkbookPart& Document::AddWorkbookPart() {
  if (auto* existing = GetWorkbookPart()) return *existing;
  return dynamic_cast<WorkbookPart&>(root_.AddPart(PartKind::Workbook));
}

Part* Document::FindPartByUrl(WStrView url) {
  const auto upperName = ToUpper(ResolveTarget({}, url));
  auto* kept = FindKept(upperName);
  return kept ? kept : FindUnvisited(upperName);
}

Part* Document::FindKept(const WStr& upperName) const {
  // A table without slots has no mask, as its size less one would wrap.
  if (partsByUpperName_.empty()) return nullptr;
  const auto hash = static_cast<u32>(std::hash<WStr>{}(upperName));
  const auto mask = partsByUpperName_.size() - 1;
  // Stops at a free slot, which a table at most half full has.
  for (auto at = hash & mask; partsByUpperName_[at].number != Part::kNoNumber;
       at = (at + 1) & mask) {
    const auto& slot = partsByUpperName_[at];
    auto& part = *parts_[slot.number];
    if (slot.hash == hash && ToUpper(part.GetPartUrl()) == upperName) return &part;
  }
  return nullptr;
}

void Document::PlaceName(NameSlot slot) {
  const auto mask = partsByUpperName_.size() - 1;
  auto at = slot.hash & mask;
  while (partsByUpperName_[at].number != Part::kNoNumber) at = (at + 1) & mask;
  partsByUpperName_[at] = slot;
}

// The set's nodes stay in place as it grows, so the pointers that parts hold remain valid.
const WStr& Document::Shared(const WStr& type) { return *sharedTypes_.insert(type).first; }

Part& Document::Keep(PartType type, const ZipReader::Entry* stored) {
  const auto number = static_cast<u32>(parts_.size());
  auto& part = *parts_.emplace_back(std::make_unique<Part>(*this, std::move(type), stored, number));
  const auto upperName = ToUpper(part.GetPartUrl());
  // A later part of the same name stays in Parts() but gets no slot.
  if (FindKept(upperName)) return part;
  // Sixteen slots take eight names; the ninth, as 9 * 2 > 16, makes them 32. The masks need a
  // power of two.
  if ((names_ + 1) * 2 > partsByUpperName_.size()) {
    std::vector<NameSlot> old(std::max<size_t>(16, partsByUpperName_.size() * 2));
    old.swap(partsByUpperName_);
    for (const auto& slot : old) {
      if (slot.number != Part::kNoNumber) PlaceName(slot);
    }
  }
  PlaceName({static_cast<u32>(std::hash<WStr>{}(upperName)), number});
  ++names_;
  return part;
}

}  // namespace host
