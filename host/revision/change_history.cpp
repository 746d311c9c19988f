/*
 * Keeps the logs of changes to a workbook and hands them to an exporter. AddLog numbers the
 * changes and puts them under a new header. OnSavedToFile marks the logs as stored, which lets
 * LastStoredHeader find them and a later Export carry them over instead of replaying their
 * changes.
 */
#include "host/revision/change_history.h"

#include <algorithm>

#include "host/revision/replay.h"
#include "host/revision/revision_importer.h"
#include "sdk/workbook.h"

namespace host {
namespace {

// Deduces const or not from its argument, so one body serves both forms of PrefixOf. The prefix of
// a group is that of its head.
template <class AnyChange>
auto& PrefixIn(AnyChange& change) {
  const auto prefix = [](auto& form) -> auto& { return form.prefix; };
  if (auto* single = std::get_if<SingleChange>(&change)) return std::visit(prefix, *single);
  return std::visit(prefix, std::get<ChangeGroup>(change).head);
}

template <class... Kinds>
bool IsOneOf(const SingleChange& change) {
  return (std::holds_alternative<Kinds>(change) || ...);
}

// A group always counts; a single change does only when it is one of these four kinds. AddLog
// gives new ids to no others.
bool CanBeReviewed(const Change& change) {
  const auto* single = std::get_if<SingleChange>(&change);
  return !single || IsOneOf<CellChange, SheetInsertion, SheetRename, NameChange>(*single);
}

RevisionHeader NewHeader(const IBook& book, WStrView userName, double date) {
  RevisionHeader header{.guid = NewGuid(), .date = date, .userName = WStr(userName)};
  for (i32 index = 0; index < book.SheetCount(); ++index) {
    const auto tabId = static_cast<u16>(book.Sheet(index).TabId());
    header.sheetIds.push_back(tabId);
    // Ends one above the highest tab id: sheets 2, 5 and 3 give 6.
    header.maxSheetId = std::max<u16>(header.maxSheetId, tabId + 1);
  }
  return header;
}

}  // namespace

RevisionPrefix& PrefixOf(Change& change) { return PrefixIn(change); }

const RevisionPrefix& PrefixOf(const Change& change) { return PrefixIn(change); }

std::unique_ptr<IRevisionImporter> ChangeHistory::CreateImporter(ImportMode mode) {
  return std::make_unique<RevisionImporter>(*this, mode);
}

std::optional<GUID> ChangeHistory::LastStoredHeader() const {
  // Searched from the back, so the newest stored log is found.
  const auto last = std::ranges::find(logs_.rbegin(), logs_.rend(), true, &RevisionLog::stored);
  return last == logs_.rend() ? std::nullopt : std::optional(last->header.guid);
}

void ChangeHistory::Export(IChangesExporter& exporter, bool canCarryOver) const {
  ThrowIfFailed(exporter.BeginHeaders());
  ThrowIfFailed(exporter.SetHeadersInfo(info_));
  for (const auto& log : logs_) {
    const bool carryOver = canCarryOver && log.stored;
    ThrowIfFailed(exporter.BeginLog(log.header, carryOver));
    if (carryOver) {
      ThrowIfFailed(exporter.CopyCachedHeader());
    } else {
      for (const auto& change : log.changes) Replay(change, exporter);
    }
    ThrowIfFailed(exporter.EndLog());
  }
  ThrowIfFailed(exporter.WriteHeaders());
}

const RichText* ChangeHistory::FindCommentText(const GUID& comment) const {
  const auto found = commentTexts_.find(comment);
  return found == commentTexts_.end() ? nullptr : &found->second;
}

void ChangeHistory::AddLog(WStrView userName, double date, std::vector<Change> changes) {
  for (auto& change : changes) {
    // Raised before use: after a last id of 7, the first such change gets 8.
    if (CanBeReviewed(change)) PrefixOf(change).id = ++info_.lastRevisionId;
  }
  logs_.push_back({NewHeader(book_, userName, date), std::move(changes)});
  // Both name the log just added, so this must follow the push_back.
  info_.lastHeader = info_.rootHeader = logs_.back().header.guid;
  ++info_.version;
  kept_ = true;
}

void ChangeHistory::OnSavedToFile() {
  for (auto& log : logs_) log.stored = true;
}

}  // namespace host
