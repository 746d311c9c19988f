/*
 * Keeps line settings as runs that do not overlap, keyed by first line. Set cuts the runs at both
 * ends of the new one, erases what lies between and then extends the run before it or inserts.
 */
#include "host/workbook/line_runs.h"

#include <algorithm>

#include "platform/result.h"

namespace host {

void LineRuns::Set(const LineRun& run) {
  if (run.first < 0 || run.first > run.last || run.last >= lineCount_) Throw(E_INVALIDARG);
  auto after = runs_.end();
  // Runs set in ascending order skip the splitting.
  if (!runs_.empty() && runs_.rbegin()->second.last >= run.first) {
    const auto first = SplitBefore(run.first);
    // With 0-9 held and 3-5 set, the cuts leave 0-2, 3-5 and 6-9, and 3-5 is erased. Inserting
    // into a map keeps iterators valid, so `first` survives the second cut.
    after = runs_.erase(first, SplitBefore(run.last + 1));
  }
  auto* before = after == runs_.begin() ? nullptr : &std::prev(after)->second;
  // Joins only backwards; an equal run that follows stays separate.
  if (before && before->last + 1 == run.first && before->info == run.info) {
    before->last = run.last;
  } else {
    runs_.emplace_hint(after, run.first, run);
  }
}

/// Returns the first run from `line` on, which no run crosses any more.
LineRuns::Runs::iterator LineRuns::SplitBefore(i32 line) {
  const auto after = runs_.lower_bound(line);
  if (after == runs_.begin()) return after;
  auto& head = std::prev(after)->second;
  if (head.last < line) return after;
  const LineRun tail{line, head.last, head.info};
  head.last = line - 1;
  return runs_.emplace_hint(after, line, tail);
}

const LineInfo* LineRuns::Find(i32 line) const {
  const auto after = runs_.upper_bound(line);
  if (after == runs_.begin()) return nullptr;
  const auto& run = std::prev(after)->second;
  return line <= run.last ? &run.info : nullptr;
}

std::vector<LineRun> LineRuns::All() const {
  std::vector<LineRun> all;
  all.reserve(runs_.size());
  for (const auto& [first, run] : runs_) all.push_back(run);
  return all;
}

u8 LineRuns::HighestOutlineLevel() const {
  u8 level = 0;
  for (const auto& [first, run] : runs_) level = std::max(level, run.info.outlineLevel);
  return level;
}

}  // namespace host
