/*
 * Fills, for each usable comment in a stream of records, a drawing shape with the comment's
 * author, ids, text and fonts. A handler map calls one method per record type in stream order, and
 * the methods pass state along: authors gather in a list that later comments index, a uid waits
 * for the comment after it, and the begin record picks the shape that the text record then fills.
 * A comment without a usable cell leaves no current shape, so its text is skipped.
 */
#include "filter/reader/comments_reader.h"

#include <unordered_map>

#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "filter/reader/rich_string.h"
#include "sdk/comments.h"
#include "sdk/package_parts.h"
#include "sdk/shape.h"
#include "sdk/styles.h"

namespace xlsb {
namespace {

/// The author's index and the cell. The GUID that follows may be missing.
constexpr size_t kBeginCommentSize = sizeof(u32) + FieldCursor::kRfxSize;

class KCommentsPartHandler {
 public:
  KCommentsPartHandler(KXlsbImportContext& context, IComments& comments)
      : context_(context), comments_(comments), records_(context.GetProgressCallback()) {}

  void Read(IStream& stream) {
    static constexpr auto kHandlers = MakeHandlerMap<KCommentsPartHandler>({
        {BrtCommentAuthor, &KCommentsPartHandler::OnBrtCommentAuthor},
        {BrtBeginComment, &KCommentsPartHandler::OnBrtBeginComment},
        {BrtCommentText, &KCommentsPartHandler::OnBrtCommentText},
        {BrtUid, &KCommentsPartHandler::OnBrtUid},
    });
    records_.Attach(stream);
    kHandlers.ReadAll(*this, records_);
  }

 private:
  void OnBrtCommentAuthor(FieldCursor fields) { authors_.emplace_back(fields.ReadXLWideString()); }

  /// In alternate content before the comment that it names.
  void OnBrtUid(FieldCursor fields) { uid_ = ReadUid(fields); }

  void OnBrtBeginComment(FieldCursor fields) {
    current_ = nullptr;
    // Taken before any check, so that the uid of a dropped comment does not pass to the next one.
    const auto uid = std::exchange(uid_, {});
    if (fields.Left() < kBeginCommentSize) return;
    const auto author = fields.U32();
    const auto range = fields.Rfx();
    // A comment belongs to one cell: a range such as A1:B2 is dropped.
    if (!range.IsValid() || range.TopLeft() != range.BottomRight()) return;

    current_ = &comments_.FindOrCreate(range.TopLeft());
    // An index past the authors read so far leaves the author unset by this record.
    if (author < authors_.size()) current_->comment->author = authors_[author];
    current_->comment->guid = fields.Guid();
    // Stays false unless a text record follows.
    current_->comment->hasText = false;
    current_->comment->uid = uid;
  }

  void OnBrtCommentText(FieldCursor fields) {
    if (!current_) return;
    auto& imported = context_.Styles();
    auto stored = ReadRichStr(fields, imported);
    current_->comment->hasText = true;
    current_->comment->plainText = stored.runs.empty();
    current_->comment->runsAsRead = true;
    current_->comment->textFlagsAsRead = stored.flags;
    // The text before the first run wears the book's default font, which a book that needs none
    // must not gain.
    const bool startsUnformatted = !stored.runs.empty() && stored.runs.front().start != 0;
    // This moves the stored string away, so its flags and runs are looked at above.
    auto rich =
        ToRichText(std::move(stored), imported,
                   startsUnformatted ? std::optional(imported.FallbackFont()) : std::nullopt);
    auto& frame = *current_->textFrame;
    frame.text = std::move(rich.text);
    // The shape may have existed before this comment, so its earlier runs must go.
    frame.runs.clear();
    auto& startFont = current_->comment->startFontAsRead;
    startFont = rich.runs.empty() ? drawing::kNoFontAsRead : 0;
    for (const auto& run : rich.runs) {
      // A run at the start gives the frame its font instead of becoming a run: runs at 0 and 5
      // leave only the one at 5 in the list.
      if (run.start == 0) {
        frame.font = FontOf(run.font);
        startFont = run.font;
      } else {
        frame.runs.push_back({run.start, FontOf(run.font), run.font});
      }
    }
  }

  /// The notes of one font share it.
  const SharedValue<XlsbFont>& FontOf(FontId id) {
    // The book is asked for a font only when its id is new. The reference returned outlives later
    // insertions, since the map does not move its elements.
    auto [found, added] = fonts_.try_emplace(id);
    if (added) found->second = context_.Book().Get<IStyles>().Font(id);
    return found->second;
  }

  KXlsbImportContext& context_;
  IComments& comments_;
  KXlsbRecordReader records_;
  std::vector<SharedValue<WStr>> authors_;
  std::unordered_map<FontId, SharedValue<XlsbFont>> fonts_;
  drawing::AbstractShape* current_ = nullptr;
  std::optional<GUID> uid_;
};

}  // namespace

void ReadComments(const SheetSource& source) {
  if (auto* part = source.part.GetCommentsPart()) {
    KCommentsPartHandler(source.context, source.sheet.Get<IComments>()).Read(*part->GetStream());
  }
}

}  // namespace xlsb
