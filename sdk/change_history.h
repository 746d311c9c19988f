// How the change history travels between the host and a file. An open only raises
// BookFlag::HasRevisionHeaders; the host then asks for the history (sdk/revision_file.h).
#pragma once

#include <memory>

#include "platform/com.h"
#include "sdk/revisions.h"
#include "sdk/service.h"
#include "sdk/strings.h"

class IReferenceBinder;

/// Receives the users of a file. An exception ends the reading with its code, in each sink here.
class IUserSink : public Interface {
 public:
  virtual void BeginUsers() = 0;
  virtual void AddUser(SharedUser user) = 0;
  virtual void EndUsers() = 0;
};

class IHeaderSink : public Interface {
 public:
  virtual void SetHeadersInfo(const HeadersInfo& info) = 0;
  virtual IUserSink& UserSink() = 0;
};

/// Receives the whole history of a file. It serves one import.
class IRevisionImporter : public Interface {
 public:
  virtual IReferenceBinder& Binder() = 0;

  /// The first and the last call. EndImport also follows a failure.
  virtual void BeginImport() = 0;
  virtual void EndImport() = 0;

  virtual void SetHeadersInfo(const HeadersInfo& info) = 0;

  /// True to have the header's changes, which EndLog follows. `found` is false when the file lacks
  /// the log.
  virtual bool BeginLog(RevisionHeader header) = 0;
  virtual void EndLog(bool found) = 0;

  /// In place of a log that is not wanted: its highest id, then each id reviewed so far that it
  /// has not been given before.
  virtual void SkipLog(u32 highestRevisionId) = 0;
  virtual void MarkReviewed(u32 revisionId) = 0;

  /// Each SheetRename comes twice: ahead of all the changes of its log, and in its place.
  virtual void AddChange(SingleChange change) = 0;

  /// These come with an empty undo list. What follows up to EndGroup belongs to them.
  virtual void BeginMove(const CellMove& move) = 0;
  virtual void BeginInsertDelete(const InsertDelete& change) = 0;
  virtual void AddUndo(UndoInfo undo) = 0;
  virtual void EndGroup() = 0;

  /// After all logs, each comment of the file that has a text. The file's fonts are not read,
  /// so every run has the default one.
  virtual void AddCommentText(const GUID& comment, RichText text) = 0;
};

/// The filter's writer of a history. The calls are BeginHeaders and SetHeadersInfo; for each log
/// BeginLog, its changes or CopyCachedHeader, and EndLog; at last WriteHeaders. It copies what it
/// is handed. A call out of that order is E_UNEXPECTED.
class IChangesExporter : public IUnknown {
 public:
  static constexpr GUID kIid = "A1BD3F9E-5493-4913-9F21-BA1982AE71CC"_guid;

  [[nodiscard]] virtual HRESULT BeginHeaders() = 0;
  [[nodiscard]] virtual HRESULT SetHeadersInfo(const HeadersInfo& info) = 0;

  /// With `carryOver` the log is the one with the header's GUID in the book's file, and
  /// CopyCachedHeader copies it as it is. E_FAIL from either when that file lacks it.
  [[nodiscard]] virtual HRESULT BeginLog(const RevisionHeader& header, bool carryOver) = 0;
  [[nodiscard]] virtual HRESULT CopyCachedHeader() = 0;

  /// BeginLog and WriteHeaders end a log that is still open.
  [[nodiscard]] virtual HRESULT EndLog() = 0;
  [[nodiscard]] virtual HRESULT WriteHeaders() = 0;

  [[nodiscard]] virtual HRESULT WriteCellChange(const CellChange& change) = 0;
  /// E_INVALIDARG for a range that is off the grid.
  [[nodiscard]] virtual HRESULT WriteFormatChange(const FormatChange& change) = 0;
  [[nodiscard]] virtual HRESULT WriteInsertSheet(const SheetInsertion& change) = 0;
  [[nodiscard]] virtual HRESULT WriteRenameSheet(const SheetRename& change) = 0;
  [[nodiscard]] virtual HRESULT WriteDefinedName(const NameChange& change) = 0;
  [[nodiscard]] virtual HRESULT WriteNote(const NoteChange& change) = 0;
  [[nodiscard]] virtual HRESULT WriteUserView(const CustomViewChange& change) = 0;
  [[nodiscard]] virtual HRESULT WriteConflict(const Conflict& conflict) = 0;
  [[nodiscard]] virtual HRESULT WriteAutoFormat(const AutoFormatChange& change) = 0;

  /// Between a begin and its end come further undo entries, cell changes and format changes.
  [[nodiscard]] virtual HRESULT BeginMove(const CellMove& move) = 0;
  [[nodiscard]] virtual HRESULT EndMove() = 0;
  [[nodiscard]] virtual HRESULT BeginInsertDelete(const InsertDelete& change) = 0;
  [[nodiscard]] virtual HRESULT EndInsertDelete() = 0;
  [[nodiscard]] virtual HRESULT WriteUndo(const UndoInfo& undo) = 0;
};

/// What an import does with the logs that the book has already.
enum class ImportMode { Replace, Merge };

class IChangeHistory : public Service<BookService::ChangeHistory> {
 public:
  /// Only then is it saved.
  virtual bool IsKept() const = 0;

  virtual std::span<const SharedUser> Users() const = 0;

  virtual std::unique_ptr<IRevisionImporter> CreateImporter(ImportMode mode) = 0;

  /// The last header whose log is in the book's file; none when no log is.
  virtual std::optional<GUID> LastStoredHeader() const = 0;

  /// Pushes the whole history through `exporter`, and throws its first failure. Without
  /// `canCarryOver` the changes of every log are replayed.
  virtual void Export(IChangesExporter& exporter, bool canCarryOver) const = 0;
};
