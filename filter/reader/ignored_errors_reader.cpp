/*
 * Collects the ranges in which error checks are off and hands them to the sheet one block at a
 * time. Begin empties sets_, each record inside adds a set, and the end record passes them on, so
 * a block without its end adds nothing. The older and the newer record family share this list and
 * the begin and end handlers.
 */
#include "filter/reader/ignored_errors_reader.h"

#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/ignored_errors_layout.h"
#include "filter/core/biff12/record_handler_map.h"
#include "sdk/workbook.h"

namespace xlsb {

bool KIgnoredErrorsReader::Offer() {
  using Self = KIgnoredErrorsReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginCellIgnoreECs, &Self::OnBrtBeginCellIgnoreECs},
      {BrtCellIgnoreEC, &Self::OnBrtCellIgnoreEC},
      {BrtEndCellIgnoreECs, &Self::OnBrtEndCellIgnoreECs},
      {BrtBeginCellIgnoreECs14, &Self::OnBrtBeginCellIgnoreECs},
      {BrtCellIgnoreEC14, &Self::OnBrtCellIgnoreEC14},
      {BrtEndCellIgnoreECs14, &Self::OnBrtEndCellIgnoreECs},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

void KIgnoredErrorsReader::OnBrtCellIgnoreEC(FieldCursor fields) {
  // Read into a variable first, because the order in which call arguments are evaluated is not
  // fixed and the flags stand before the ranges.
  const auto flags = fields.U32();
  ApplyIgnoredErrors(flags, fields.ValidRanges());
}

void KIgnoredErrorsReader::OnBrtCellIgnoreEC14(FieldCursor fields) {
  // Here the ranges come from the header in front, and the flags follow it.
  if (auto header = ReadFrtHeader(fields)) {
    ApplyIgnoredErrors(fields.U32(), std::move(header->ranges), header->flags, header->rangeFlags);
  }
}

void KIgnoredErrorsReader::ApplyIgnoredErrors(u32 flags, RangeList ranges,
                                              std::optional<u32> headerFlags,
                                              std::optional<u32> rangeFlags) {
  if (ranges.empty()) return;
  auto& set = sets_.emplace_back();
  set.ranges = std::move(ranges);
  set.headerFlagsAsRead = headerFlags;
  set.rangeFlagsAsRead = rangeFlags;
  set.flagsAsRead = flags;
  // The known bits become checks, while the whole word is kept above, so bits without a check are
  // not lost.
  for (const auto& [check, flag] : kErrorCheckFlags) {
    if (flag.In(flags)) set.checks.push_back(check);
  }
}

void KIgnoredErrorsReader::OnBrtEndCellIgnoreECs(FieldCursor) {
  for (auto& set : sets_) source_.sheet.Get<IIgnoredErrors>().Add(std::move(set));
  sets_.clear();
}

}  // namespace xlsb
