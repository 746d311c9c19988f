#pragma once

#include <map>

#include "sdk/sheet_layout.h"

namespace host {

/// The rows or the columns that were set. Equal neighbours that are set in order share one run.
class LineRuns {
 public:
  explicit LineRuns(i32 lineCount) : lineCount_(lineCount) {}

  /// Throws E_INVALIDARG for a run that is reversed or off the grid.
  void Set(const LineRun& run);

  /// Null for a line that was not set.
  const LineInfo* Find(i32 line) const;

  std::vector<LineRun> All() const;
  u8 HighestOutlineLevel() const;

 private:
  using Runs = std::map<i32, LineRun>;

  Runs::iterator SplitBefore(i32 line);

  i32 lineCount_;
  /// By first line; they do not overlap.
  Runs runs_;
};

}  // namespace host
