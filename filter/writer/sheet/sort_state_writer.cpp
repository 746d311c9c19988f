/*
 * Writes a sort as a begin record with its flags and range, a begin and end pair for each
 * condition, and an end record. Write settles first whether a range and a condition remain, so
 * nothing is begun for a sort that lacks either. Inside a condition's record the key stands
 * between the range and the custom list, and a colour key adds a format to the save's list on the
 * way.
 */
#include "filter/writer/sheet/sort_state_writer.h"

#include "filter/core/biff12/auto_filter_layout.h"
#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/icon_layout.h"
#include "filter/writer/dxf_list.h"
#include "filter/writer/writer_env.h"

namespace xlsb {
namespace {

using namespace sort_layout;

// Only columns are compared: for a sort of columns 2 to 5, a condition on 5 to 7 stays and one on
// 6 to 7 goes. The pointers refer into `sort`, which must outlive them.
std::vector<const SortCondition*> CollectConditions(const SortState& sort) {
  std::vector<const SortCondition*> conditions;
  for (const auto& condition : sort.conditions) {
    const bool sound = condition.range.IsValid() || CoversNoRows(condition.range);
    if (sound && condition.range.firstColumn <= sort.range.lastColumn &&
        condition.range.lastColumn >= sort.range.firstColumn) {
      conditions.push_back(&condition);
    }
  }
  return conditions;
}

bool NeedsExtendedRecord(const SortCondition* condition) {
  const auto* icon = std::get_if<Icon>(&condition->key);
  return icon && IsExtendedIconSet(icon->set);
}

SortOn SortOnOf(const SortKey& key) {
  if (std::holds_alternative<XlsbFill>(key)) return SortOn::CellColor;
  if (std::holds_alternative<XlsbColor>(key)) return SortOn::FontColor;
  return std::holds_alternative<Icon>(key) ? SortOn::Icon : SortOn::Values;
}

}  // namespace

void KSortStateWriter::Write(const std::optional<SortState>& sort) {
  if (!sort) return;
  auto range = sort->range;
  // A range as read may cover no rows, but one that loses its header row must keep some.
  if (sort->hasHeaderRow && range.IsValid()) {
    // Rows 1 to 10 become 2 to 10; row 1 alone becomes 2 to 1, and the sort is dropped.
    ++range.firstRow;
    if (range.firstRow > range.lastRow) return;
  } else if (!range.IsValid() && !CoversNoRows(range)) {
    return;
  }
  const auto conditions = CollectConditions(*sort);
  if (conditions.empty()) return;

  out_.BeginRecord(BrtBeginSortState)
      .U16(KeepUnowned(sort->flagsAsRead, kOwnedStateFlags,
                       kByColumns.If(sort->byColumns) | kCaseSensitive.If(sort->caseSensitive) |
                           kAlternativeMethod.If(sort->alternativeMethod)))
      .Rfx(range)
      .EndRecord();
  // A single extended icon set moves every condition to the extended form, so one sort does not
  // mix the two.
  const bool extended = std::ranges::any_of(conditions, NeedsExtendedRecord);
  for (const auto* condition : conditions) {
    if (extended) {
      WriteAlternative(out_, ac_version::kExtended, [&] { WriteCondition(*condition, true); });
    } else {
      WriteCondition(*condition, false);
    }
  }
  out_.WriteEmptyRecord(BrtEndSortState);
}

void KSortStateWriter::WriteCondition(const SortCondition& condition, bool extended) {
  // The record stays open across WriteKey and is ended after the custom list.
  out_.BeginRecord(extended ? BrtBeginSortCond14 : BrtBeginSortCond)
      .U16(
          KeepUnowned(condition.flagsAsRead, kOwnedConditionFlags,
                      kDescending.If(condition.descending) | kSortOn.With(SortOnOf(condition.key))))
      .Rfx(condition.range);
  WriteKey(condition);
  out_.WriteXLOptionalWideString(condition.customList).EndRecord();
  out_.WriteEmptyRecord(extended ? BrtEndSortCond14 : BrtEndSortCond);
}

void KSortStateWriter::WriteKey(const SortCondition& condition) {
  const auto& key = condition.key;
  if (const auto* icon = std::get_if<Icon>(&key)) return WriteIcon(out_, *icon);
  const bool byValue = std::holds_alternative<std::monostate>(key);
  // A sort by value has no format to add, so its word goes back as read; AddColorDxf would give 0
  // instead.
  out_.U32(byValue ? condition.unusedFormatAsRead : AddColorDxf(key));
  out_.U32(condition.unusedIconAsRead);
}

u32 KSortStateWriter::AddColorDxf(const SortKey& key) {
  if (const auto* fill = std::get_if<XlsbFill>(&key)) return env_.Dxfs().AppendFill(*fill);
  const auto* color = std::get_if<XlsbColor>(&key);
  return color ? env_.Dxfs().AppendFontColor(*color) : 0;
}

}  // namespace xlsb
