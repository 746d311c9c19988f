#include "host/package/document.h"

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
  for (auto [it, end] = partsByUpperName_.equal_range(std::hash<WStr>{}(upperName)); it != end;
       ++it) {
    if (ToUpper(it->second->GetPartUrl()) == upperName) return it->second;
  }
  return nullptr;
}

const WStr& Document::Shared(const WStr& type) { return *sharedTypes_.insert(type).first; }

Part& Document::Keep(PartType type, const ZipReader::Entry* stored) {
  const auto number = static_cast<u32>(parts_.size());
  auto& part = *parts_.emplace_back(std::make_unique<Part>(*this, std::move(type), stored, number));
  auto upperName = ToUpper(part.GetPartUrl());
  if (!FindKept(upperName)) partsByUpperName_.emplace(std::hash<WStr>{}(upperName), &part);
  return part;
}

}  // namespace host
