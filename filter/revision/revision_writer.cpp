/*
 * Exports the change history of a book into a headers part, one log part for each header and a
 * part for the users. The history drives the adaptor, which expects BeginHeaders, then for each
 * log BeginLog, its changes or CopyCachedHeader, and EndLog, and at last WriteHeaders. A log is
 * either written anew or copied from the file being replaced. The header entries wait in memory
 * until the end, because the summary of a header is complete only when its log is.
 */
#include "filter/revision/revision_writer.h"

#include "filter/revision/cached_headers.h"
#include "filter/revision/log_writer.h"
#include "filter/revision/usernames_part.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

// Exceptions must not leave these methods, so the work runs inside ResultOf and comes back as an
// HRESULT. Calls out of order give E_UNEXPECTED.
class KXlsbRevisionWriterAdaptor : public Implements<IChangesExporter> {
 public:
  KXlsbRevisionWriterAdaptor(KXlsbWriterEnv& env, const CachedRevisionHeaderList& cached)
      : env_(env), cached_(cached) {}

  HRESULT BeginHeaders() override {
    return ResultOf([this] { headersPart_ = &env_.GetWorkbookPart().AddRevisionHeadersPart(); });
  }

  HRESULT SetHeadersInfo(const HeadersInfo& info) override {
    info_ = info;
    return S_OK;
  }

  HRESULT BeginLog(const RevisionHeader& header, bool carryOver) override {
    if (!headersPart_) return E_UNEXPECTED;
    return ResultOf([&] {
      // Also finishes a previous log that had no EndLog, whose summary would otherwise be lost.
      CloseLog();
      env_.ThrowIfCancelled();
      OpenLog(header, carryOver);
    });
  }

  // Fills the log opened with carryOver. If it fails before the last step, toCopy_ stays set and
  // the next CloseLog throws, so an empty log cannot pass for a copied one.
  HRESULT CopyCachedHeader() override {
    if (!toCopy_) return E_UNEXPECTED;
    return ResultOf([this] {
      auto* source = cached_.GetRevisionLogPartByName(toCopy_->relationshipId);
      if (!source) Throw(E_FAIL);
      CopyStream(*source->GetStream(), *logPart_->GetStream());
      logPart_->Finish();
      // The bytes are the same, so the cached summary still holds. Clearing toCopy_ marks the copy
      // as done.
      entries_.back().summary = std::exchange(toCopy_, nullptr)->summary;
    });
  }

  HRESULT EndLog() override {
    return ResultOf([this] { CloseLog(); });
  }

  HRESULT WriteHeaders() override {
    if (!headersPart_) return E_UNEXPECTED;
    return ResultOf([this] {
      // Must come before the entries are written, as it fills in the summary of the last one.
      CloseLog();
      KXlsbRecordWriter out(*headersPart_);
      WriteHeadersInfo(out, info_);
      for (const auto& entry : entries_) WriteHeaderEntry(out, entry);
      out.WriteEmptyRecord(BrtEOF);
      out.Finish();
    });
  }

  HRESULT WriteCellChange(const CellChange& change) override { return Write(change); }
  HRESULT WriteFormatChange(const FormatChange& change) override { return Write(change); }
  HRESULT WriteInsertSheet(const SheetInsertion& change) override { return Write(change); }
  HRESULT WriteRenameSheet(const SheetRename& change) override { return Write(change); }
  HRESULT WriteDefinedName(const NameChange& change) override { return Write(change); }
  HRESULT WriteNote(const NoteChange& change) override { return Write(change); }
  HRESULT WriteUserView(const CustomViewChange& change) override { return Write(change); }
  HRESULT WriteConflict(const Conflict& conflict) override { return Write(conflict); }
  HRESULT WriteAutoFormat(const AutoFormatChange& change) override { return Write(change); }
  HRESULT WriteUndo(const UndoInfo& undo) override { return Write(undo); }
  HRESULT BeginMove(const CellMove& move) override { return Write(move); }
  HRESULT EndMove() override { return EndGroup(BrtRREndMove); }
  HRESULT BeginInsertDelete(const InsertDelete& change) override { return Write(change); }
  HRESULT EndInsertDelete() override { return EndGroup(BrtRREndInsDel); }

 private:
  template <class Change>
  HRESULT Write(const Change& change) {
    // There is no writer while a log waits to be copied, so changes cannot be mixed into a
    // carried-over log.
    return log_ ? ResultOf([&] { log_->Write(change); }) : E_UNEXPECTED;
  }

  HRESULT EndGroup(RecordType end) {
    return log_ ? ResultOf([&] { log_->EndGroup(end); }) : E_UNEXPECTED;
  }

  void OpenLog(const RevisionHeader& header, bool carryOver) {
    if (carryOver) {
      // Looked up before the part is added, so a header that is not cached leaves no stray part
      // behind.
      toCopy_ = cached_.Find(header.guid);
      if (!toCopy_) Throw(E_FAIL);
    }
    logPart_ = &headersPart_->AddPart(PartKind::RevisionLog);
    // The summary stays empty until the log is closed or copied. The id is that of the new part;
    // the cached entry keeps the one valid in the old file.
    entries_.push_back({header, {}, headersPart_->IdOf(*logPart_)});
    if (!carryOver) log_.emplace(env_, *logPart_);
  }

  // Does nothing when no log is open, so it can be called again after EndLog.
  void CloseLog() {
    if (toCopy_) Throw(E_UNEXPECTED);
    // OpenLog adds an entry for each log, so the last entry belongs to the open one.
    if (log_) entries_.back().summary = log_->Finish();
    log_.reset();
  }

  KXlsbWriterEnv& env_;
  const CachedRevisionHeaderList& cached_;
  OpenXmlPart* headersPart_ = nullptr;
  HeadersInfo info_;
  std::vector<HeaderEntry> entries_;

  // The open log is either being written or waiting to be copied.
  OpenXmlPart* logPart_ = nullptr;
  std::optional<KRevisionLogWriter> log_;
  // Points to an entry of the cached list, which must outlive the adaptor.
  const HeaderEntry* toCopy_ = nullptr;
};

/// The file being replaced, which must be readable: it holds the logs that are carried over.
std::unique_ptr<SpreadsheetDocument> OpenSource(const KXlsbWriterEnv& env) {
  std::unique_ptr<SpreadsheetDocument> source;
  const auto result = ResultOf([&] { source = SpreadsheetDocument::Open(env.Paths().source); });
  if (Failed(result) || !source) Throw(E_FAIL);
  return source;
}

}  // namespace

void WriteRevisions(KXlsbWriterEnv& env) {
  const auto& history = env.Book().Get<IChangeHistory>();
  if (!history.IsKept()) return;

  const auto lastStored = history.LastStoredHeader();
  // Without a stored header or a source path there is nothing to carry over, and the export is
  // told so by its second argument. A source that is needed but cannot be opened throws instead.
  const auto source = lastStored && !env.Paths().source.empty() ? OpenSource(env) : nullptr;
  const auto cached =
      source ? CachedRevisionHeaderList(*source, *lastStored) : CachedRevisionHeaderList();
  history.Export(*MakeCom<KXlsbRevisionWriterAdaptor>(env, cached), source != nullptr);

  auto& users = env.GetWorkbookPart().AddUsernamesPart();
  KUsernamesPartWriter(history.Users()).Write(*users.GetStream());
  users.Finish();
}

}  // namespace xlsb
