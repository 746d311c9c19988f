/*
 * Turns the layout records of a sheet into calls on its ISheetLayout. Offer passes the current
 * record to its handler by type, while row headers come through StartRow from the reader of the
 * cells. The order matters: a row without a height takes the default row's, and a watched row
 * starts from the columns that have a format by then. StartRow finishes the row before it, so the
 * last row needs a FinishRow of its own. Merged ranges are gathered and handed over together at
 * their end record.
 */
#include "filter/reader/sheet_layout_reader.h"

#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "sdk/cells.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

/// For a sheet that neither gives a default height nor has a reason for a height of 0.
constexpr u32 kFallbackRowHeight = 285;

/// Cell format 0 of the book, which XF 0 of the file becomes.
constexpr FormatId kDefaultFormat = 0;

}  // namespace

KSheetLayoutReader::KSheetLayoutReader(const SheetSource& source) : source_(source) {}

ISheetLayout& KSheetLayoutReader::Layout() {
  if (!layout_) layout_ = &source_.sheet.Get<ISheetLayout>();
  return *layout_;
}

bool KSheetLayoutReader::Offer() {
  using Self = KSheetLayoutReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtWsDim, &Self::OnBrtWsDim},
      {BrtWsFmtInfo, &Self::OnBrtWsFmtInfo},
      {BrtWsFmtInfoEx14, &Self::OnBrtWsFmtInfoEx14},
      {BrtColInfo, &Self::OnBrtColInfo},
      {BrtMergeCell, &Self::OnBrtMergeCell},
      {BrtEndMergeCells, &Self::OnBrtEndMergeCells},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

void KSheetLayoutReader::OnBrtWsDim(FieldCursor fields) {
  if (fields.Left() < FieldCursor::kRfxSize) return;
  declaredRange_ = fields.Rfx();
}

void KSheetLayoutReader::OnBrtWsFmtInfo(FieldCursor fields) {
  using namespace format_info;
  hasFormatInfo_ = true;
  if (fields.Left() < kSize) return;
  const auto width = fields.U32();
  const auto digits = fields.U16();
  const auto height = fields.U16();
  const auto flags = fields.U16();

  // The whole default row is replaced here, so the descent, which comes from BrtWsFmtInfoEx14, is
  // carried over; the two records may then stand in either order.
  DefaultRow row{
      .height = height,
      .customHeight = kCustomHeight.In(flags),
      .hidden = kHidden.In(flags),
      .thickTop = kThickTop.In(flags),
      .thickBottom = kThickBottom.In(flags),
      .descent = Layout().GetDefaultRow().descent,
      .flagsAsRead = flags,
  };
  // A height of 0 stands if one of the flags accounts for it: 0 with the hidden flag stays 0, and
  // 0 with none of the four becomes 285.
  if (row.height == 0 && !row.customHeight && !row.hidden && !row.thickTop && !row.thickBottom) {
    row.height = kFallbackRowHeight;
  }
  Layout().SetDefaultRow(row);
  const bool leftToDigits = width == kNoColumnWidth;
  Layout().SetDefaultColumn(
      {leftToDigits ? std::nullopt : std::optional(width), digits, leftToDigits});
}

void KSheetLayoutReader::OnBrtWsFmtInfoEx14(FieldCursor fields) {
  if (fields.Left() < sizeof(u16)) return;
  auto row = Layout().GetDefaultRow();
  row.descent = fields.U16();
  Layout().SetDefaultRow(row);
}

void KSheetLayoutReader::OnBrtColInfo(FieldCursor fields) {
  using namespace column_info;
  if (fields.Left() < kSize) return;
  const auto first = fields.U32();
  // The end is cut to the grid before it is compared with the start, so a record wholly beyond the
  // last column is dropped and the shifts below stay in range.
  const auto last = std::min<u32>(fields.U32(), kLastColumn);
  const auto width = fields.U32();
  const auto xf = fields.U32();
  const auto flags = fields.U16();
  if (first > last) return;

  // A column without a format of its own is saved in XF 0, so one in an XF equal to it has none.
  const auto format = source_.context.Styles().CellXf(xf).format;
  // Records that pass the checks are numbered from 1, and all columns of one record share its
  // number.
  const LineInfo column{
      .size = width,
      .format = format == kDefaultFormat ? kNoFormat : format,
      .outlineLevel = kOutlineLevel.In<u8>(flags),
      .hidden = kHidden.In(flags),
      .collapsed = kCollapsed.In(flags),
      .customSize = kUserSet.In(flags),
      .bestFit = kBestFit.In(flags),
      .fileRecord = ++columnRecords_,
      .flagsAsRead = flags,
  };
  Layout().SetColumns({static_cast<i32>(first), static_cast<i32>(last), column});
  if (column.format != kNoFormat) {
    // Sets the bits first to last. For columns 2 to 4 the right shift leaves the three lowest
    // bits, which the left shift moves to 2, 3 and 4.
    formattedColumns_ |= ~ColumnSet() >> (kLastColumn - (last - first)) << first;
  }
}

std::optional<i32> KSheetLayoutReader::StartRow(FieldCursor header) {
  using namespace row_header;
  // Done before the header is checked, so that even a bad header ends the watch on the row before
  // it.
  FinishRow();
  source_.context.ThrowIfCancelled();
  if (header.Left() < kSize) return std::nullopt;
  const auto index = header.I32();
  const auto xf = header.U32();
  const auto height = header.U16();
  const auto flags = header.U16();
  const auto allFlags = flags | kFlagByte.With(header.U8());
  if (index < 0 || index > kLastRow) return std::nullopt;

  LineInfo row{
      .size = height,
      .outlineLevel = kOutlineLevel.In<u8>(flags),
      .hidden = kHidden.In(flags),
      .collapsed = kCollapsed.In(flags),
      .customSize = kCustomHeight.In(flags),
      .thickTop = kThickTop.In(flags),
      .thickBottom = kThickBottom.In(flags),
      .flagsAsRead = allFlags,
  };
  if (row.size == 0 && !row.hidden) row.size = Layout().GetDefaultRow().height;
  if (kHasFormat.In(flags)) {
    const auto format = source_.context.Styles().CellXf(xf).format;
    // The flag says that the row has a format, so kNoFormat, which would deny it, is replaced by
    // format 0.
    row.format = format == kNoFormat ? 0 : format;
    if (xf == 0) {
      trackedRow_ = index;
      // A copy, from which each matching blank cell strikes its column; what is left at the end of
      // the row was not repeated.
      columnsWithoutBlank_ = formattedColumns_;
    }
  }
  Layout().SetRows({index, index, row});
  return index;
}

// The column must lie on the grid, since the bitset throws for a position beyond its size.
void KSheetLayoutReader::UpdateRowFormatTracking(i32 column, FormatId blankCellFormat) {
  if (!trackedRow_) return;
  if (Layout().Column(column).format != blankCellFormat) return EndRowFormatTracking();
  columnsWithoutBlank_.reset(column);
}

void KSheetLayoutReader::FinishRow() {
  // Without any formatted column the set is empty from the start, so a watched row passes unless a
  // cell ended the watch.
  if (trackedRow_ && columnsWithoutBlank_.none()) {
    auto row = Layout().Row(*trackedRow_);
    row.repeatsColumnFormats = true;
    Layout().SetRows({*trackedRow_, *trackedRow_, row});
  }
  EndRowFormatTracking();
}

void KSheetLayoutReader::OnBrtMergeCell(FieldCursor fields) {
  source_.context.ThrowIfCancelled();
  const auto range = fields.Rfx();
  // Overran is asked after the read, so the range of a record cut short is dropped along with
  // invalid ones.
  if (!fields.Overran() && range.IsValid()) merged_.push_back(range);
}

void KSheetLayoutReader::OnBrtEndMergeCells(FieldCursor) {
  Layout().Merge(merged_);
  merged_.clear();
}

}  // namespace xlsb
