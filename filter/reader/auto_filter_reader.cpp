/*
 * Reads one autofilter block, with its columns, criteria, sort state and the suite's private
 * lists, into an AutoFilter. Records of a column gather in column_ between BrtBeginFilterColumn
 * and BrtEndFilterColumn; the commit then picks one kind of criteria and stores it under the
 * column's index. Nested sort and analysis blocks go to their own readers, which share the same
 * record stream. Fields named AsRead keep raw words beside their decoded meaning.
 */
#include "filter/reader/auto_filter_reader.h"

#include <cmath>
#include <limits>

#include "filter/core/biff12/auto_filter_layout.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/icon_layout.h"
#include "filter/core/biff12/ranges.h"
#include "filter/core/imported_styles.h"
#include "filter/reader/af_analysis_reader.h"
#include "filter/reader/sort_state_reader.h"

namespace xlsb {
namespace {

using namespace filter_layout;

/// The first colour or icon of a column comes from the standard record, which holds the last one.
template <class Item>
void AddListItem(std::vector<Item>& items, Item item) {
  // Later items go in front of the last one, which keeps the standard record's item at the end. If
  // that record gave C and the list gives A and B, the vector goes from C to A C to A B C.
  items.insert(items.empty() ? items.end() : std::prev(items.end()), std::move(item));
}

// Limits the number before the cast, because converting a double outside the range of i32 is
// undefined. 10.9 gives 10, 1e12 gives 2147483647, and NaN, which clamp would let through, gives
// 0.
i32 TruncateCount(double count) {
  using Limits = std::numeric_limits<i32>;
  if (std::isnan(count)) return 0;
  return static_cast<i32>(std::clamp<double>(count, Limits::min(), Limits::max()));
}

FilterCondition ReadCondition(FieldCursor& fields) {
  const ValueType type{fields.U8()};
  FilterCondition condition{kOperators.Forward(fields.U8()).value_or(FilterOperator::None)};
  if (type == ValueType::Number) {
    condition.value = fields.F64();
    return condition;
  }
  // For types other than Number the eight value bytes are kept raw. A boolean sits in the lowest
  // byte, and a text follows after them; an empty text leaves the condition without a value.
  condition.valueBytesAsRead = fields.U64();
  if (type == ValueType::Boolean)
    condition.value = static_cast<u8>(condition.valueBytesAsRead) != 0;
  if (type == ValueType::Text) {
    if (auto text = fields.ReadXLWideString(); !text.empty()) condition.value = std::move(text);
  }
  return condition;
}

}  // namespace

std::optional<AutoFilter> KXlsbAutoFilterReader::Read() {
  using Self = KXlsbAutoFilterReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginFilterColumn, &Self::ResetFilterColumn},
      {BrtEndFilterColumn, &Self::CommitFilterColumn},
      {BrtBeginFilters, &Self::OnBrtBeginFilters},
      {BrtFilter, &Self::OnBrtFilter},
      {BrtFilter14, &Self::OnBrtFilter},
      {BrtAFilterDateGroupItem, &Self::OnBrtAFilterDateGroupItem},
      {BrtEndFilters, &Self::OnEndOfCriteria},
      {BrtTop10Filter, &Self::OnBrtTop10Filter},
      {BrtDynamicFilter, &Self::OnBrtDynamicFilter},
      {BrtBeginCustomFilters, &Self::OnBrtBeginCustomFilters},
      {BrtBeginCustomFilters14, &Self::OnBrtBeginCustomFilters},
      {BrtCustomFilter, &Self::ReadCustomFilter},
      {BrtCustomFilter14, &Self::ReadCustomFilter},
      {BrtEndCustomFilters, &Self::OnEndOfCriteria},
      {BrtColorFilter, &Self::ReadColorFilter},
      {BrtIconFilter, &Self::ReadIconFilter},
      {BrtIconFilter14, &Self::ReadIconFilter},
      {BrtBeginSortState, &Self::ReadSortState},
      {BrtColorFilterList, &Self::OnBrtColorFilterList},
      {BrtIconFilterList, &Self::OnBrtIconFilterList},
      {BrtBeginAfAnalysis, &Self::OnBrtBeginAfAnalysis},
  });
  auto fields = records_.Fields();
  const auto range = XlsbRfxToHostRange(fields.Rfx());
  // Set before the block is read, since CommitFilterColumn and ReadAfAnalysis measure columns
  // against this range's width.
  if (range) filter_.range = *range;
  // Also a filter that is dropped takes its records, or its sort would become the sheet's.
  block_.ReadThrough(BrtEndAFilter, kHandlers, *this);
  if (!range || fields.Overran()) return std::nullopt;
  return std::move(filter_);
}

// A column can have collected several kinds of criteria, and the first in this order wins. Fill
// colours thus go before font colours, and the top and custom filters come last. The chosen state
// is mostly moved out, so call this once per column. With nothing collected the criteria are
// empty, yet the column is still stored with its button setting.
FilterCriteria KXlsbAutoFilterReader::ColumnState::TakeCriteria() {
  if (dynamic) return *dynamic;
  if (values) return std::move(*values);
  if (!cellColors.fills.empty()) return std::move(cellColors);
  if (!fontColors.colors.empty()) return std::move(fontColors);
  if (!icons.icons.empty()) return std::move(icons);
  if (top) return *top;
  if (custom) return std::move(*custom);
  return {};
}

void KXlsbAutoFilterReader::ResetFilterColumn(FieldCursor fields) {
  // Resets before the size check, so that a record that is too short leaves no index and
  // CommitFilterColumn ignores the column, instead of the previous column's state being used
  // again.
  column_ = {};
  if (fields.Left() < kColumnSize) return;
  column_.index = fields.U32();
  column_.flags = fields.U16();
  column_.buttonHidden = kHideButton.In(*column_.flags);
}

void KXlsbAutoFilterReader::CommitFilterColumn(FieldCursor) {
  auto column = std::exchange(column_, {});
  // Indexes count from 0 at the filter's left edge: a width of 3 accepts 0 to 2. If an index comes
  // twice, the later column replaces the earlier.
  if (column.index && *column.index < static_cast<u32>(filter_.range.Width())) {
    filter_.columns[*column.index] = {column.TakeCriteria(), column.buttonHidden, column.flags};
  }
}

void KXlsbAutoFilterReader::OnBrtBeginFilters(FieldCursor fields) {
  if (fields.Left() < kFiltersSize) return;
  const auto blanks = fields.U32();
  const bool showBlanks = blanks != 0;
  // Creates the value filter even when no values follow, so that an empty list still counts as
  // criteria.
  auto& filter = column_.Values();
  filter.blanksAsRead = blanks;
  filter.calendar = fields.U32();
  // Blank cells are represented by an empty string among the values.
  if (showBlanks) filter.values.emplace_back();
}

void KXlsbAutoFilterReader::OnBrtFilter(FieldCursor fields) {
  column_.Values().values.push_back(fields.ReadXLWideString());
}

void KXlsbAutoFilterReader::OnBrtAFilterDateGroupItem(FieldCursor fields) {
  if (fields.Left() < kDateGroupSize) return;
  auto& group = column_.Values().dates.emplace_back();
  // Braces evaluate from left to right, so the reads follow the record. The third field is four
  // bytes wide, the others two.
  group.time = {fields.U16(), fields.U16(), fields.I32(), fields.U16(), fields.U16(), fields.U16()};
  for (auto& byte : group.unusedAsRead) byte = fields.U8();
  // A number beyond Second leaves the default grouping in place.
  if (const auto grouping = fields.U32(); grouping <= static_cast<u32>(DateGrouping::Second)) {
    group.grouping = static_cast<DateGrouping>(grouping);
  }
}

void KXlsbAutoFilterReader::OnBrtTop10Filter(FieldCursor fields) {
  if (fields.Left() < kTop10Size) return;
  const auto flags = fields.U8();
  // Designated initializers also run in order, which keeps the count ahead of the threshold. The
  // bit says top, hence the negation for bottom.
  column_.top = {.bottom = !kTop.In(flags),
                 .percent = kPercent.In(flags),
                 .count = TruncateCount(fields.F64()),
                 .threshold = fields.F64(),
                 .flagsAsRead = flags};
}

void KXlsbAutoFilterReader::OnBrtDynamicFilter(FieldCursor fields) {
  if (fields.Left() < kDynamicFilterSize) return;
  const auto type = DecodeDynamicType(fields.U32());
  // An unknown type sets nothing, and TakeCriteria goes on to whatever else the column holds.
  if (!type) return;
  const auto flags = fields.U8();
  // Also the values that a kind of filter does not go by, which a save gives back.
  const auto value = fields.F64();
  const auto maximum = fields.F64();
  column_.dynamic = {*type, value, maximum, flags};
}

void KXlsbAutoFilterReader::OnBrtBeginCustomFilters(FieldCursor fields) {
  // Kept in the column for now, as the custom filter comes into being only with its first
  // condition.
  if (fields.Left() >= sizeof(u32)) column_.matchBoth = fields.U32();
}

void KXlsbAutoFilterReader::ReadCustomFilter(FieldCursor fields) {
  if (fields.Left() < kCustomFilterSize) return;
  auto condition = ReadCondition(fields);
  // The first condition creates the filter and the next becomes its second; a third would
  // overwrite the second. Without a word from BrtBeginCustomFilters, matchBoth is false.
  if (column_.custom) {
    column_.custom->second = std::move(condition);
  } else {
    column_.custom = {std::move(condition)};
  }
  column_.custom->matchBoth = column_.matchBoth.value_or(0) != 0;
  column_.custom->matchBothAsRead = column_.matchBoth;
}

// Serves both the standard record and each item of a colour list. A format id that finds nothing
// adds no colour.
void KXlsbAutoFilterReader::ReadColorFilter(FieldCursor fields) {
  if (fields.Left() < kItemSize) return;
  const auto* format = styles_.FindDxf(fields.U32());
  const bool isCellColor = fields.U32() != 0;
  if (!format) return;
  if (isCellColor) {
    AddListItem(column_.cellColors.fills, format->fill);
  } else {
    // The colour is the font's; saves of earlier versions held it in a solid fill alone.
    const bool inFont = format->mask.Has(FormatAttribute::FontColor);
    AddListItem(column_.fontColors.colors, inFont ? format->font.color : format->fill.foreground);
  }
}

void KXlsbAutoFilterReader::ReadIconFilter(FieldCursor fields) {
  if (fields.Left() >= kItemSize) AddListItem(column_.icons.icons, ReadIcon(fields));
}

void KXlsbAutoFilterReader::ReadSortState(FieldCursor) {
  // The sort reader advances the shared records_, so this block goes on from wherever that reader
  // stops.
  filter_.sort = KXlsbSortStateReader(records_, styles_).Read();
}

void KXlsbAutoFilterReader::OnBrtColorFilterList(FieldCursor fields) {
  const auto header = ReadItemList(fields, &KXlsbAutoFilterReader::ReadColorFilter);
  // One list may hold fill and font colours, so both get its header; TakeCriteria hands on only
  // one of the two.
  column_.cellColors.listHeaderAsRead = header;
  column_.fontColors.listHeaderAsRead = header;
}

void KXlsbAutoFilterReader::OnBrtIconFilterList(FieldCursor fields) {
  column_.icons.listHeaderAsRead = ReadItemList(fields, &KXlsbAutoFilterReader::ReadIconFilter);
}

std::optional<u32> KXlsbAutoFilterReader::ReadItemList(
    FieldCursor fields, void (KXlsbAutoFilterReader::*readItem)(FieldCursor)) {
  if (!block_.InSuiteBlock()) return std::nullopt;
  const auto header = fields.U32();
  // Each item gets a cursor over just its own kItemSize bytes, so readItem cannot run into the
  // next item. Items added before an overrun is noticed stay in the column; only the header is
  // withheld.
  for (auto count = fields.Count(kItemSize); count > 0; --count) {
    (this->*readItem)(FieldCursor(fields.Take(kItemSize)));
  }
  if (fields.Overran()) return std::nullopt;
  return header;
}

void KXlsbAutoFilterReader::OnBrtBeginAfAnalysis(FieldCursor) {
  if (block_.InSuiteBlock()) ReadAfAnalysis(records_, filter_);
}

}  // namespace xlsb
