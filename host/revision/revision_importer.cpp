/*
 * Collects the calls of a file reader into logs and appends each finished log to the history.
 * BeginImport notes which logs are held, and BeginLog answers whether a log is wanted. Changes go
 * to the open group if there is one, else to the log. Review marks are gathered by id and applied
 * in EndImport, when all logs are present.
 */
#include "host/revision/revision_importer.h"

#include <algorithm>

namespace host {

void RevisionImporter::BeginImport() {
  if (mode_ == ImportMode::Replace) history_.logs_.clear();
  // In Replace mode the logs are gone by now, so they do not count as held.
  for (const auto& log : history_.logs_) heldHeaders_.insert(log.header.guid);
  history_.commentTexts_.clear();
}

void RevisionImporter::EndImport() {
  for (auto& log : history_.logs_) {
    for (auto& change : log.changes) {
      auto& prefix = PrefixOf(change);
      prefix.reviewed |= reviewedIds_.contains(prefix.id);
    }
  }
  history_.kept_ = true;
}

bool RevisionImporter::BeginLog(RevisionHeader header) {
  log_ = {std::move(header)};
  return heldHeaders_.insert(log_.header.guid).second;
}

void RevisionImporter::EndLog(bool found) {
  // A group still open belongs to this log and must join it before the log is moved away.
  EndGroup();
  announcedRenames_.clear();
  log_.stored = found;
  history_.logs_.push_back(std::move(log_));
}

void RevisionImporter::SkipLog(u32 highestRevisionId) {
  auto& lastId = history_.info_.lastRevisionId;
  lastId = std::max(lastId, highestRevisionId);
}

bool RevisionImporter::IsAnnouncement(const SingleChange& change) {
  const auto* rename = std::get_if<SheetRename>(&change);
  if (!rename) return false;
  // The first of two equal renames just teaches the binder the old name, so that formulas before
  // the second can use it. The second is kept as the change, and its entry is erased.
  const auto [entry, isFirst] = announcedRenames_.emplace(rename->prefix.id, rename->prefix.sheetId,
                                                          rename->oldName, rename->newName);
  if (!isFirst) {
    announcedRenames_.erase(entry);
  } else {
    history_.binder_.NoteRename(rename->prefix.sheetId, rename->oldName);
  }
  return isFirst;
}

void RevisionImporter::AddChange(SingleChange change) {
  if (IsAnnouncement(change)) return;
  if (group_) {
    group_->members.emplace_back(std::move(change));
  } else {
    log_.changes.emplace_back(std::move(change));
  }
}

void RevisionImporter::AddUndo(UndoInfo undo) {
  if (group_) group_->members.emplace_back(std::move(undo));
}

void RevisionImporter::EndGroup() {
  if (group_) log_.changes.emplace_back(std::move(*group_));
  group_.reset();
}

void RevisionImporter::AddCommentText(const GUID& comment, RichText text) {
  history_.commentTexts_.insert_or_assign(comment, std::move(text));
}

}  // namespace host
