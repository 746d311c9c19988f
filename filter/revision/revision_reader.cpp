/*
 * Opens a package and runs record handlers over its revision headers, logs, user names and
 * comments, which pass what they find to a sink or an importer. In a full import the headers part
 * leads: the importer is offered the headers one by one, and its answer decides whether the log
 * behind a header is read or skipped. Comment texts follow once the headers are done. Reviewed ids
 * add up in RevisionImport from header to header, so the records must be taken in file order.
 * Failures of the steps are held back as results until the closing calls have been made.
 */
#include "filter/revision/revision_reader.h"

#include "filter/core/import_context.h"
#include "filter/reader/rich_string.h"
#include "filter/revision/header_records.h"
#include "filter/revision/log_reader.h"
#include "filter/revision/revision_import.h"
#include "filter/revision/usernames_part.h"
#include "platform/scope_exit.h"
#include "sdk/book_status.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

/// For steps that all run, whatever those before them gave.
void ThrowFirstFailure(std::initializer_list<HRESULT> results) {
  // The list is built from left to right before the call, so every step has run by now and the
  // earliest failure wins. A step that can throw must be wrapped in ResultOf, or it would keep the
  // later ones from running.
  for (const auto result : results) ThrowIfFailed(result);
}

// Maps the info record alone, so a caller that wants only the options of a history is not given
// its headers or logs.
class KRevisionHeadersPartCallBackHandler
    : public KXlsbPartBaseHandler<KRevisionHeadersPartCallBackHandler> {
 public:
  explicit KRevisionHeadersPartCallBackHandler(IHeaderSink& sink) : sink_(sink) {}

  static const auto& GetRecordMap() {
    using Self = KRevisionHeadersPartCallBackHandler;
    static constexpr auto kHandlers = MakeHandlerMap<Self>({{BrtInfo, &Self::OnBrtInfo}});
    return kHandlers;
  }

 private:
  void OnBrtInfo(FieldCursor fields) { sink_.SetHeadersInfo(ReadHeadersInfo(fields)); }

  IHeaderSink& sink_;
};

// Reads a log in the middle of the headers, between two records of this part, since the importer
// must answer for one header before it hears of the next.
class KRevisionHeadersPartHandler : public KXlsbPartBaseHandler<KRevisionHeadersPartHandler> {
 public:
  KRevisionHeadersPartHandler(const OpenXmlPart& headers, RevisionImport& import)
      : headers_(headers), import_(import), importer_(import.importer) {}

  static const auto& GetRecordMap() {
    static constexpr auto kHandlers = MakeHandlerMap<KRevisionHeadersPartHandler>({
        {BrtInfo, &KRevisionHeadersPartHandler::OnBrtInfo},
        {BrtRRHeader, &KRevisionHeadersPartHandler::OnBrtRRHeader},
    });
    return kHandlers;
  }

 private:
  void OnBrtInfo(FieldCursor fields) { importer_.SetHeadersInfo(ReadHeadersInfo(fields)); }

  void OnBrtRRHeader(FieldCursor fields) {
    auto entry = ReadHeaderEntry(fields);
    // A header without sheets is passed over entirely: its reviewed ids are not noted and its log
    // is not offered.
    if (entry.header.sheetIds.empty()) return;
    const auto& summary = entry.summary;
    for (const auto id : summary.reviewedIds) {
      // Only ids new to the whole import are queued. If a header that is read reviews 3 and 4 and
      // the next, skipped one reviews 4 and 5, the skip reports 3, 4 and 5 once each.
      if (import_.reviewedIds.insert(id).second) unreportedIds_.push_back(id);
    }
    // Only the header is moved from; the summary and the relationship id of the entry stay usable.
    if (importer_.BeginLog(std::move(entry.header))) return ReadLog(entry.relationshipId);
    importer_.SkipLog(summary.highestId);
    // The importer keeps what it has been told, so each id is told once, lest many headers that
    // are not wanted take a time that grows with the square of their number.
    for (const auto id : std::exchange(unreportedIds_, {})) importer_.MarkReviewed(id);
  }

  void ReadLog(WStrView relationshipId) {
    auto* log = headers_.FindPart(PartKind::RevisionLog, relationshipId);
    // A log that the package lacks is no failure: the importer learns of it through EndLog(false).
    const auto result = log ? ReadRevisionLog(*log, import_) : S_OK;
    // Comes before the throw, so that BeginLog is paired with EndLog even when reading the log
    // failed.
    importer_.EndLog(log != nullptr);
    ThrowIfFailed(result);
  }

  const OpenXmlPart& headers_;
  RevisionImport& import_;
  IRevisionImporter& importer_;
  /// Reviewed ids that no header has been skipped with since they were read.
  std::vector<u32> unreportedIds_;
};

/// The author, the cell and the GUID.
constexpr size_t kBeginCommentSize = sizeof(u32) + FieldCursor::kRfxSize + sizeof(GUID);

// Puts a comment together from three records: the first gives the GUID, the second the text, and
// the last hands both over.
class KRevisionCommentsHandler : public KXlsbPartBaseHandler<KRevisionCommentsHandler> {
 public:
  KRevisionCommentsHandler(const KImportedStyles& styles, IRevisionImporter& importer)
      : styles_(styles), importer_(importer) {}

  static const auto& GetRecordMap() {
    static constexpr auto kHandlers = MakeHandlerMap<KRevisionCommentsHandler>({
        {BrtBeginComment, &KRevisionCommentsHandler::OnBrtBeginComment},
        {BrtCommentText, &KRevisionCommentsHandler::OnBrtCommentText},
        {BrtEndComment, &KRevisionCommentsHandler::OnBrtEndComment},
    });
    return kHandlers;
  }

 private:
  void OnBrtBeginComment(FieldCursor fields) {
    // Drops what a comment without an end record may have left, so that its text cannot pass to
    // this one.
    text_ = {};
    guid_.reset();
    // With no GUID set, the text and end records that follow are ignored as well.
    if (fields.Left() < kBeginCommentSize) return;
    fields.Skip(sizeof(u32) + FieldCursor::kRfxSize);  // The author and the cell.
    guid_ = fields.Guid();
  }

  // Without its GUID, no note of the history can refer to the comment.
  void OnBrtCommentText(FieldCursor fields) {
    if (!guid_) return;
    auto string = ReadRichStr(fields, styles_);
    // Replaces the whole value, runs included, so a second text record does not add to the first.
    text_ = {std::move(string.text)};
    for (const auto& run : string.runs) text_.runs.push_back({run.start, run.font.value_or(0)});
  }

  void OnBrtEndComment(FieldCursor) {
    // The exchange empties the text, so a repeated end record adds nothing.
    if (guid_ && !text_.text.empty()) importer_.AddCommentText(*guid_, std::exchange(text_, {}));
  }

  const KImportedStyles& styles_;
  IRevisionImporter& importer_;
  std::optional<GUID> guid_;
  RichText text_;
};

std::unique_ptr<IRevisionImporter> AttachFilterService(IBook& book, ImportMode mode) {
  return book.Get<IChangeHistory>().CreateImporter(mode);
}

}  // namespace

RevisionReader::RevisionReader(IStream& package) : document_(SpreadsheetDocument::Open(package)) {
  if (!document_ || !document_->GetWorkbookPart()) Throw(kWorkbookPartMissing);
}

OpenXmlPart& RevisionReader::RequirePart(PartKind kind, HRESULT whenMissing) const {
  auto* part = document_->GetWorkbookPart()->FindPart(kind);
  if (!part) Throw(whenMissing);
  return *part;
}

void RevisionReader::LoadHeadersAndUsers(IHeaderSink& sink) {
  auto& headers = RequirePart(PartKind::RevisionHeaders, kRevisionHeadersMissing);
  // The part is looked up inside the lambda, so when it is missing the headers are still read
  // first and the error comes out as a result.
  const auto readUsers = [&] {
    KRevisionUsernamesPartHandler handler(sink.UserSink());
    return handler.Parse(RequirePart(PartKind::Usernames, kUsernamesMissing));
  };
  ThrowFirstFailure(
      {KRevisionHeadersPartCallBackHandler(sink).Parse(headers), ResultOf(readUsers)});
}

void RevisionReader::LoadUsernames(IUserSink& sink) {
  auto& users = RequirePart(PartKind::Usernames, kRevisionHeadersMissing);
  ThrowIfFailed(KRevisionUsernamesPartHandler(sink).Parse(users));
}

void RevisionReader::LoadRevisions(KXlsbImportContext& context, ImportMode mode) {
  auto& headers = RequirePart(PartKind::RevisionHeaders, kRevisionHeadersMissing);
  // Declared before the import state, which holds a reference to it and so must be destroyed
  // first.
  const auto importer = AttachFilterService(context.Book(), mode);
  RevisionImport import(context, *importer);

  auto& status = context.Book().Get<IBookStatus>();
  status.BeginBatch();
  // Ends the batch on every way out, also when BeginImport throws.
  const ScopeExit endBatch([&status] { status.EndBatch(); });
  importer->BeginImport();
  // EndImport runs even after the headers or the comments failed, which gives the importer its
  // closing call before the error goes up.
  ThrowFirstFailure({KRevisionHeadersPartHandler(headers, import).Parse(headers),
                     ResultOf([&] { ReadComments(context, *importer); }),
                     ResultOf([&] { importer->EndImport(); })});
}

void RevisionReader::ReadComments(KXlsbImportContext& context, IRevisionImporter& importer) const {
  for (const auto* sheet : document_->GetWorkbookPart()->FindParts(PartKind::Worksheet)) {
    if (auto* comments = sheet->FindPart(PartKind::Comments)) {
      // The first comments part that fails ends the loop, and later sheets are not read.
      ThrowIfFailed(KRevisionCommentsHandler(context.Styles(), importer).Parse(*comments));
    }
  }
}

ComPtr<IStream> RevisionReader::CopyWithUsers(std::span<const SharedUser> users) {
  const auto& part = RequirePart(PartKind::Usernames, kRevisionHeadersMissing);
  const auto content = CreateMemoryStream();
  // The new list is completed in memory first, because the copy takes the replacement as one block
  // of bytes.
  KUsernamesPartWriter(users).Write(*content);
  auto copy = CreateMemoryStream();
  document_->CopyReplacing(part, ReadAll(*content), *copy);
  return copy;
}

}  // namespace xlsb
