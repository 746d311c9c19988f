#pragma once

#include <set>

#include "host/revision/change_history.h"

namespace host {

/// Builds the logs of a ChangeHistory from the flat sequence of calls that a file gives. It wants
/// only the logs that the history lacks.
class RevisionImporter final : public IRevisionImporter {
 public:
  RevisionImporter(ChangeHistory& history, ImportMode mode) : history_(history), mode_(mode) {}

  IReferenceBinder& Binder() override { return history_.binder_; }

  void BeginImport() override;
  void EndImport() override;
  void SetHeadersInfo(const HeadersInfo& info) override { history_.SetHeadersInfo(info); }

  bool BeginLog(RevisionHeader header) override;
  void EndLog(bool found) override;
  void SkipLog(u32 highestRevisionId) override;
  void MarkReviewed(u32 revisionId) override { reviewedIds_.insert(revisionId); }

  void AddChange(SingleChange change) override;
  void BeginMove(const CellMove& move) override { group_ = {move}; }
  void BeginInsertDelete(const InsertDelete& change) override { group_ = {change}; }
  void AddUndo(UndoInfo undo) override;
  void EndGroup() override;

  void AddCommentText(const GUID& comment, RichText text) override;

 private:
  bool IsAnnouncement(const SingleChange& change);

  ChangeHistory& history_;
  ImportMode mode_;
  std::set<GUID> heldHeaders_;
  std::set<u32> reviewedIds_;
  RevisionLog log_;
  std::optional<ChangeGroup> group_;
  /// The renames of this log that have come once.
  std::set<std::tuple<u32, u16, WStr, WStr>> announcedRenames_;
};

}  // namespace host
