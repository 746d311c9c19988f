/*
 * Answers where rows and columns lie on a sheet and which of them covers a given position. Each
 * axis is folded into stretches of equally sized lines, so a query is a binary search rather than
 * a sum over the grid. SheetMetrics builds an axis when it is first asked for and keeps it, so
 * later changes to the layout do not show in it. The sheet is held by reference and has to outlive
 * the metrics.
 */
#include "host/drawing/sheet_metrics.h"

#include <algorithm>
#include <optional>

#include "sdk/sheet_layout.h"
#include "sdk/workbook.h"

namespace host {
namespace {

class AxisMetrics final : public IAxisMetrics {
 public:
  /// `sizeOf` gives the size of a line, and is asked once for each run and each gap between runs.
  template <class SizeOf>
  AxisMetrics(const std::vector<LineRun>& runs, i32 lastIndex, const SizeOf& sizeOf)
      : lastIndex_(lastIndex) {
    i32 next = 0;
    for (const auto& run : runs) {
      if (run.first > next) Append(next, sizeOf(next));
      Append(run.first, sizeOf(run.first));
      next = run.last + 1;
    }
    if (next <= lastIndex) Append(next, sizeOf(next));
  }

  i64 Size(i32 index) const override { return StretchOf(OnGrid(index)).size; }
  i64 Start(i32 index) const override { return StretchOf(OnGrid(index)).StartOf(OnGrid(index)); }

  CellOffset Locate(i64 position) const override {
    // A position before the grid is given as a negative offset from the first line.
    if (position < 0) return {0, position};
    // Of those that start at one position the last is found, which skips the hidden ones.
    const auto& stretch =
        *std::prev(std::ranges::upper_bound(stretches_, position, {}, &Stretch::start));
    const i64 steps = stretch.size > 0 ? (position - stretch.start) / stretch.size : 0;
    const auto index = static_cast<i32>(std::min<i64>(stretch.first + steps, lastIndex_));
    return {index, position - stretch.StartOf(index)};
  }

 private:
  /// Lines of one size, up to the first of the next stretch.
  struct Stretch {
    i32 first;
    i64 size;
    i64 start;

    i64 StartOf(i32 index) const { return start + (index - first) * size; }
  };

  void Append(i32 first, i64 size) {
    // Neighbours of one size merge, which keeps the list short and changes no position.
    if (!stretches_.empty() && stretches_.back().size == size) return;
    stretches_.push_back({first, size, stretches_.empty() ? 0 : stretches_.back().StartOf(first)});
  }

  i32 OnGrid(i32 index) const { return std::clamp(index, 0, lastIndex_); }

  const Stretch& StretchOf(i32 index) const {
    return *std::prev(std::ranges::upper_bound(stretches_, index, {}, &Stretch::first));
  }

  i32 lastIndex_;
  std::vector<Stretch> stretches_;
};

class SheetMetrics final : public ISheetMetrics {
 public:
  explicit SheetMetrics(const ISheet& sheet) : sheet_(sheet) {}

  const IAxisMetrics& Rows() const override {
    if (rows_) return *rows_;
    const auto& layout = sheet_.Get<ISheetLayout>();
    return rows_.emplace(layout.RowRuns(), kLastRow, [&](i32 row) {
      const auto info = layout.Row(row);
      // A hidden line counts as size 0, so the lines after it close up.
      return info.hidden ? 0 : info.size / kTwipsPerPixel * kEmuPerPixel;
    });
  }

  const IAxisMetrics& Columns() const override {
    if (columns_) return *columns_;
    const auto& layout = sheet_.Get<ISheetLayout>();
    return columns_.emplace(layout.ColumnRuns(), kLastColumn, [&](i32 column) {
      return layout.Column(column).hidden ? 0 : layout.ColumnWidthInTwips(column) * kEmuPerTwip;
    });
  }

 private:
  const ISheet& sheet_;
  mutable std::optional<AxisMetrics> rows_;
  mutable std::optional<AxisMetrics> columns_;
};

}  // namespace
}  // namespace host

std::unique_ptr<ISheetMetrics> host::MeasureSheet(const ISheet& sheet) {
  return std::make_unique<host::SheetMetrics>(sheet);
}
