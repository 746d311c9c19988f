#pragma once

#include <map>

#include "host/revision/reference_binder.h"
#include "sdk/change_history.h"

namespace host {

/// A move, an insertion or a deletion, with what it has done to the cells in its way.
struct ChangeGroup {
  std::variant<CellMove, InsertDelete> head;
  std::vector<std::variant<UndoInfo, SingleChange>> members{};
};

using Change = std::variant<SingleChange, ChangeGroup>;

struct RevisionLog {
  RevisionHeader header;
  std::vector<Change> changes{};
  /// The book's file has this log.
  bool stored = false;
};

RevisionPrefix& PrefixOf(Change& change);
const RevisionPrefix& PrefixOf(const Change& change);

class ChangeHistory final : public IChangeHistory {
 public:
  explicit ChangeHistory(IBook& book) : book_(book), binder_(book) {}

  bool IsKept() const override { return kept_; }
  std::span<const SharedUser> Users() const override { return users_; }
  std::unique_ptr<IRevisionImporter> CreateImporter(ImportMode mode) override;
  std::optional<GUID> LastStoredHeader() const override;
  void Export(IChangesExporter& exporter, bool canCarryOver) const override;

  std::span<const RevisionLog> Logs() const { return logs_; }

  /// The text that a NoteChange with this GUID refers to; null when the comment is gone.
  const RichText* FindCommentText(const GUID& comment) const;

  void SetHeadersInfo(const HeadersInfo& info) { info_ = info; }
  void SetUsers(std::vector<SharedUser> users) { users_ = std::move(users); }

  /// Appends a log, which makes the book keep a history. The changes that can be reviewed get the
  /// next revision ids.
  void AddLog(WStrView userName, double date, std::vector<Change> changes);

  /// To be called when a save has given the book a new file.
  void OnSavedToFile();

 private:
  friend class RevisionImporter;

  IBook& book_;
  ReferenceBinder binder_;
  bool kept_ = false;
  HeadersInfo info_;
  std::vector<RevisionLog> logs_;
  std::vector<SharedUser> users_;
  std::map<GUID, RichText> commentTexts_;
};

/// Gives a history what a file says about its headers and its users. Only a list that comes to its
/// end replaces the users.
class HistorySink final : public IHeaderSink, public IUserSink {
 public:
  explicit HistorySink(ChangeHistory& history) : history_(history) {}

  void SetHeadersInfo(const HeadersInfo& info) override { history_.SetHeadersInfo(info); }
  IUserSink& UserSink() override { return *this; }

  void BeginUsers() override { users_.clear(); }
  void AddUser(SharedUser user) override { users_.push_back(std::move(user)); }
  void EndUsers() override { history_.SetUsers(std::exchange(users_, {})); }

 private:
  ChangeHistory& history_;
  std::vector<SharedUser> users_;
};

}  // namespace host
