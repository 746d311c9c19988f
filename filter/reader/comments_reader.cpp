#include "filter/reader/comments_reader.h"

#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "filter/reader/rich_string.h"
#include "sdk/comments.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"
#include "sdk/shape.h"
#include "sdk/styles.h"

namespace xlsb {
namespace {

/// The author's index and the cell. The GUID that follows may be missing.
constexpr size_t kBeginCommentSize = sizeof(u32) + FieldCursor::kRfxSize;

/// Each comment keeps a copy of its author's name, so a long name given to many comments would
/// ask for memory far beyond the file's size. No book of people comes near this.
constexpr size_t kMostAuthorCharacters = size_t{64} << 20;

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
  void OnBrtCommentAuthor(FieldCursor fields) { authors_.push_back(fields.ReadXLWideString()); }

  /// In alternate content before the comment that it names.
  void OnBrtUid(FieldCursor fields) { uid_ = ReadUid(fields); }

  void OnBrtBeginComment(FieldCursor fields) {
    current_ = nullptr;
    const auto uid = std::exchange(uid_, {});
    if (fields.Left() < kBeginCommentSize) return;
    const auto author = fields.U32();
    const auto range = fields.Rfx();
    if (!range.IsValid() || range.TopLeft() != range.BottomRight()) return;

    current_ = &comments_.FindOrCreate(range.TopLeft());
    if (author < authors_.size()) {
      copiedAuthorCharacters_ += authors_[author].size();
      if (copiedAuthorCharacters_ > kMostAuthorCharacters) Throw(kLimitExceeded);
      current_->comment->author = authors_[author];
    }
    current_->comment->guid = fields.Guid();
    current_->comment->hasText = false;
    current_->comment->uid = uid;
  }

  void OnBrtCommentText(FieldCursor fields) {
    if (!current_) return;
    auto& imported = context_.Styles();
    if (fields.Left() >= 1) current_->comment->textFlagsAsRead = FieldCursor(fields).U8();
    auto stored = ReadRichStr(fields, imported);
    current_->comment->hasText = true;
    current_->comment->plainText = stored.runs.empty();
    current_->comment->runsAsRead = true;
    // The text before the first run wears the book's default font, which a book that needs none
    // must not gain.
    const bool startsUnformatted = !stored.runs.empty() && stored.runs.front().start != 0;
    auto rich =
        ToRichText(std::move(stored), imported,
                   startsUnformatted ? std::optional(imported.FallbackFont()) : std::nullopt);
    const auto& styles = context_.Book().Get<IStyles>();
    auto& frame = *current_->textFrame;
    frame.text = std::move(rich.text);
    frame.runs.clear();
    auto& fonts = current_->comment->runFonts;
    fonts.assign(rich.runs.empty() ? 0 : 1, 0);
    for (const auto& run : rich.runs) {
      if (run.start == 0) {
        frame.font = styles.Font(run.font);
        fonts.front() = run.font;
      } else {
        frame.runs.push_back({run.start, styles.Font(run.font)});
        fonts.push_back(run.font);
      }
    }
  }

  KXlsbImportContext& context_;
  IComments& comments_;
  KXlsbRecordReader records_;
  std::vector<WStr> authors_;
  size_t copiedAuthorCharacters_ = 0;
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
