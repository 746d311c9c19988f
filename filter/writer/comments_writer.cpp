#include "filter/writer/comments_writer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/writer/style_tables.h"
#include "filter/writer/writer_env.h"
#include "platform/bits.h"
#include "sdk/comments.h"
#include "sdk/drawing.h"
#include "sdk/package_parts.h"
#include "sdk/styles.h"

namespace xlsb {
namespace {

using drawing::TextFrameRun;

/// Of the alternate content that holds a comment's id.

/// Whether two fonts are equal but for what does not show: a tint is stored coarsely, and a scheme
/// decides the face.
bool FontsEqualMasked(const XlsbFont& first, XlsbFont second) {
  constexpr double kTintTolerance = 0.001;
  if (std::abs(first.color.tint - second.color.tint) <= kTintTolerance) {
    second.color.tint = first.color.tint;
  }
  if (second.scheme != FontScheme::None) second.name = first.name;
  return first == second;
}

struct CommentRun {
  TextFrameRun run;

  /// The font's id as the file named it, when the run is the file's.
  std::optional<FontId> fileFont;
};

/// The first is at 0 and each starts after the one before and within the text. Unless they are a
/// file's, none repeats its font.
std::vector<CommentRun> MergedRuns(const drawing::TextFrame& frame,
                                   const drawing::CommentData& comment) {
  const auto fileFont = [&](FontId asRead) {
    const bool named = comment.runsAsRead && asRead != drawing::kNoFontAsRead;
    return named ? std::optional(asRead) : std::nullopt;
  };
  std::vector<CommentRun> runs{{{0, frame.font}, fileFont(comment.startFontAsRead)}};
  for (const auto& run : frame.runs) {
    if (run.start >= frame.text.size()) continue;
    if (run.start <= runs.back().run.start) {
      runs.back() = {{runs.back().run.start, run.font}, fileFont(run.fontAsRead)};
    } else if (comment.runsAsRead || !FontsEqualMasked(runs.back().run.font, run.font)) {
      runs.push_back({run, fileFont(run.fontAsRead)});
    }
  }
  return runs;
}

class KCommentsPartWriter {
 public:
  KCommentsPartWriter(KXlsbWriterEnv& env, OpenXmlPart& part) : env_(env), out_(part) {}

  void Write(drawing::ShapeList comments) {
    out_.WriteEmptyRecord(BrtBeginComments);
    WriteAuthors(comments);
    out_.WriteEmptyRecord(BrtBeginCommentList);
    for (const auto& shape : comments) WriteComment(*shape);
    out_.WriteEmptyRecord(BrtEndCommentList);
    out_.WriteEmptyRecord(BrtEndComments);
    out_.Finish();
  }

 private:
  void WriteAuthors(drawing::ShapeList comments) {
    out_.WriteEmptyRecord(BrtBeginCommentAuthors);
    for (const auto& shape : comments) {
      const WStrView author = *shape->comment->author;
      if (authorIndexes_.emplace(author, authorIndexes_.size()).second) {
        out_.BeginRecord(BrtCommentAuthor).WriteXLWideString(author).EndRecord();
      }
    }
    out_.WriteEmptyRecord(BrtEndCommentAuthors);
  }

  void WriteComment(const drawing::AbstractShape& shape) {
    const auto& comment = *shape.comment;
    if (comment.uid) WriteUid(out_, ac_version::kLaterUids, *comment.uid);
    out_.BeginRecord(BrtBeginComment)
        .U32(authorIndexes_.at(*comment.author))
        .Rfx(CellRange::Of(comment.cell))
        .Guid(comment.guid)
        .EndRecord();
    if (comment.hasText || !shape.textFrame->text.empty()) {
      WriteCommentText(comment, *shape.textFrame);
    }
    out_.WriteEmptyRecord(BrtEndComment);
  }

  void WriteCommentText(const drawing::CommentData& comment, const drawing::TextFrame& frame) {
    const bool hasRuns = !comment.plainText || !frame.runs.empty();
    // A plain text that its file gave an empty list of runs keeps that list.
    const bool emptyRunsAsRead =
        !hasRuns && comment.textFlagsAsRead && rich_string::kHasRuns.In(*comment.textFlagsAsRead);
    const auto flags = KeepUnowned(comment.textFlagsAsRead, rich_string::kOwned,
                                   rich_string::kHasRuns.If(hasRuns || emptyRunsAsRead));
    out_.BeginRecord(BrtCommentText).U8(static_cast<u8>(flags)).WriteXLWideString(frame.text);
    if (emptyRunsAsRead) out_.U32(0);
    if (hasRuns) {
      const auto runs = MergedRuns(frame, comment);
      out_.U32(runs.size());
      for (const auto& [run, fileFont] : runs)
        out_.U16(run.start).U16(FontIndex(run.font, fileFont));
    }
    out_.EndRecord();
  }

  /// The file's copy of a font that it lists twice, while the font is still the same.
  u32 FontIndex(const XlsbFont& font, std::optional<FontId> fileFont) {
    const auto& styles = env_.Book().Get<IStyles>();
    if (fileFont && *fileFont < styles.FontCount() && styles.Font(*fileFont) == font) {
      return *fileFont;
    }
    return env_.StyleTables().FontIndex(font);
  }

  KXlsbWriterEnv& env_;
  KXlsbRecordWriter out_;
  std::unordered_map<WStrView, size_t> authorIndexes_;
};

}  // namespace

void WriteCommentsParts(KXlsbWriterEnv& env) {
  for (i32 index = 0; index < env.Book().SheetCount(); ++index) {
    auto* sheetPart = env.GetWorkbookPart().GetWorksheetPart(index);
    const auto comments = std::as_const(env.Book().Sheet(index)).Get<IComments>().Layer().Shapes();
    if (sheetPart && !comments.empty()) {
      KCommentsPartWriter(env, sheetPart->AddCommentsPart()).Write(comments);
    }
  }
}

}  // namespace xlsb
