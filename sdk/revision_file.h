#pragma once

#include "sdk/change_history.h"

class IBook;
class IKFilterEventNotify;
struct FilterMedium;

/// The filter's object for the history and the users of a file. Each request opens the file anew,
/// on the calling thread. It gives E_FAIL for one that cannot be opened or decrypted,
/// kWorkbookPartMissing for one that is no workbook, and the first failure when only some of it
/// could be read.
class IYQFileRW : public IUnknown {
 public:
  static constexpr GUID kIid = "6E5CA0E7-E649-4E04-9209-E048F3BFBD8B"_guid;

  /// For CreateYQObject.
  static constexpr GUID kClassId = "5E7CE1DB-5B81-4972-80B7-91C88661D537"_guid;

  /// The sink is asked for passwords, and hears FilterEvent::NotEncrypted. E_FAIL for null.
  [[nodiscard]] virtual HRESULT SetSink(IKFilterEventNotify* sink) = 0;

  /// Also reads the users. kRevisionHeadersMissing or kUsernamesMissing when a part is not there.
  [[nodiscard]] virtual HRESULT ReadRevisionHeaders(const FilterMedium& file,
                                                    IHeaderSink& sink) = 0;

  /// kRevisionHeadersMissing for a file without a list of users, here and in RewriteUsernames.
  [[nodiscard]] virtual HRESULT ReadUsernames(const FilterMedium& file, IUserSink& sink) = 0;

  /// Changes nothing else in the file, and nothing at all in a path's when it fails. An encrypted
  /// file stays encrypted; as a stream it cannot be written back, which is E_FAIL.
  [[nodiscard]] virtual HRESULT RewriteUsernames(const FilterMedium& file,
                                                 std::span<const SharedUser> users) = 0;

  /// Replays the file's history into an importer of the book's IChangeHistory.
  [[nodiscard]] virtual HRESULT ReadRevisionsWithComments(const FilterMedium& file, IBook& book,
                                                          ImportMode mode) = 0;
};
