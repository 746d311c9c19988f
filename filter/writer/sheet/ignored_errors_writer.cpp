/*
 * Writes the sheet's ignored-error sets in two steps. WriteIgnoredErrors writes those whose ranges
 * fit a standard record and moves the larger ones to deferred_, which WriteIgnoredErrorsOverflow
 * later writes as one future block. The first must therefore run before the second, on the same
 * object.
 */
#include "filter/writer/sheet/ignored_errors_writer.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/ignored_errors_layout.h"
#include "filter/core/biff12/ranges.h"

namespace xlsb {
namespace {

u32 FlagsOf(const IgnoredErrorSet& set) {
  u32 flags = 0;
  for (const auto& [check, flag] : kErrorCheckFlags) {
    flags |= flag.If(std::ranges::find(set.checks, check) != set.checks.end());
  }
  // The checks decide the owned bits; the remaining ones stay as read.
  return KeepUnowned(set.flagsAsRead, kOwnedCheckFlags, flags);
}

}  // namespace

void KIgnoredErrorsWriter::WriteIgnoredErrors() {
  const auto sets = target_.sheet.Get<IIgnoredErrors>().All();
  if (sets.empty()) return;
  auto& out = target_.out;
  out.WriteEmptyRecord(BrtBeginCellIgnoreECs);
  for (const auto& set : sets) {
    StoredSet stored{FlagsOf(set), NormalizeRanges(set.ranges), set.headerFlagsAsRead,
                     set.rangeFlagsAsRead};
    // The limit counts the normalized ranges. A set of exactly kMostStandardRanges still fits, and
    // one with no ranges left is not written.
    if (stored.ranges.size() > kMostStandardRanges) {
      deferred_.push_back(std::move(stored));
    } else if (!stored.ranges.empty()) {
      out.BeginRecord(BrtCellIgnoreEC).U32(stored.flags).Ranges(stored.ranges).EndRecord();
    }
  }
  out.WriteEmptyRecord(BrtEndCellIgnoreECs);
}

void KIgnoredErrorsWriter::WriteIgnoredErrorsOverflow() const {
  if (deferred_.empty()) return;
  auto& out = target_.out;
  WriteFutureBlock(out, frt_product::kExcel2010, [&] {
    out.WriteEmptyRecord(BrtBeginCellIgnoreECs14);
    for (const auto& [flags, ranges, headerFlags, rangeFlags] : deferred_) {
      WriteFrtHeader(out.BeginRecord(BrtCellIgnoreEC14), ranges, {}, headerFlags, rangeFlags);
      out.U32(flags).EndRecord();
    }
    out.WriteEmptyRecord(BrtEndCellIgnoreECs14);
  });
}

}  // namespace xlsb
