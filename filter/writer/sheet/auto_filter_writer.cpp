/*
 * Writes an autofilter as a begin and end pair around its columns, its sort state and its
 * analysis, the last two depending on the owner. For each column std::visit picks the overload for
 * the kind of criteria it holds. Text too long for the standard records goes into alternative
 * blocks, and colours or icons beyond the one that fits go into a future block. Calls put out
 * records in stream order, so a helper has to end its record before the next one begins. Many
 * values as read from a file travel beside the model, so that what has not changed is written back
 * the same.
 */
#include "filter/writer/sheet/auto_filter_writer.h"

#include "filter/core/biff12/auto_filter_layout.h"
#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/icon_layout.h"
#include "filter/core/biff12/stored_number.h"
#include "filter/writer/dxf_list.h"
#include "filter/writer/sheet/af_analysis_writer.h"
#include "filter/writer/sheet/sort_state_writer.h"
#include "filter/writer/writer_env.h"
#include "platform/text.h"
#include "sdk/formulas.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using namespace filter_layout;

constexpr size_t kLongestStandardText = 255;

bool IsLong(const WStr& text) { return text.size() > kLongestStandardText; }
// An empty text is neither short nor long, since a value list expresses it by its blanks field and
// not by a record. A text of 255 units is short, one of 256 is long.
bool IsShort(const WStr& text) { return !text.empty() && !IsLong(text); }

bool HasLongText(const FilterCondition& condition) {
  const auto* text = std::get_if<WStr>(&condition.value);
  return text && IsLong(*text);
}

bool IsBlank(const Scalar& value) {
  const auto* text = std::get_if<WStr>(&value);
  return text ? text->empty() : std::holds_alternative<std::monostate>(value);
}

// For a blank value only NotEqual gives NonBlanks; any other comparison gives Blanks. An error
// value is none of the kinds tested and so ends as Text, spelt out by FilterValueToText.
ValueType TypeOf(const FilterCondition& condition) {
  if (IsBlank(condition.value)) {
    const bool negated = condition.comparison == FilterOperator::NotEqual;
    return negated ? ValueType::NonBlanks : ValueType::Blanks;
  }
  if (std::holds_alternative<double>(condition.value)) return ValueType::Number;
  return std::holds_alternative<bool>(condition.value) ? ValueType::Boolean : ValueType::Text;
}

/// The bytes as read, with their first as a file spelt the value while it still means it.
u64 BooleanBytes(const FilterCondition& condition) {
  constexpr u64 kValueByte = 0xFF;
  const bool value = std::get<bool>(condition.value);
  const auto& kept = condition.valueBytesAsRead;
  // Any nonzero low byte means true. Bytes read as 0x3402 stay so for true and become 0x3400 for
  // false, while 0x3400 becomes 0x3401 for true.
  if (((kept & kValueByte) != 0) == value) return kept;
  return (kept & ~kValueByte) | u64{value};
}

}  // namespace

void KAutoFilterWriter::Write(const AutoFilter& filter, FilterOwner owner) {
  // A table's stands before the table's own records.
  if (filter.uid && owner != FilterOwner::Table) {
    WriteUid(out_, ac_version::kExtended2016, *filter.uid);
  }
  out_.BeginRecord(BrtBeginAFilter).Rfx(filter.range).EndRecord();
  for (const auto& [index, column] : filter.columns) {
    env_.ThrowIfCancelled();
    // The index counts from the left edge of the range, so a range five columns wide takes 0 to 4
    // and a column beyond it is dropped.
    if (index < static_cast<u32>(filter.range.Width())) WriteColumn(index, column);
  }
  if (owner != FilterOwner::Table) KSortStateWriter(env_, out_).Write(filter.sort);
  if (owner != FilterOwner::CustomView && filter.analysis) WriteAnalysis(out_, *filter.analysis);
  out_.WriteEmptyRecord(BrtEndAFilter);
}

void KAutoFilterWriter::WriteColumn(u32 index, const FilterColumn& column) {
  const auto flags =
      KeepUnowned(column.flagsAsRead, kHideButton.Mask(), kHideButton.If(column.buttonHidden));
  // A column without criteria still needs its records when a flag is set, be it the hidden button
  // or a bit kept from the file. The visit below then writes nothing between begin and end.
  if (std::holds_alternative<std::monostate>(column.criteria) && flags == 0) return;
  out_.BeginRecord(BrtBeginFilterColumn).U32(index).U16(flags).EndRecord();
  std::visit([this](const auto& criteria) { WriteFilterByKind(criteria); }, column.criteria);
  out_.WriteEmptyRecord(BrtEndFilterColumn);
}

void KAutoFilterWriter::WriteFilterByKind(const TopFilter& filter) {
  // A filter without flags from a file starts from the applied bit alone. The top and percent bits
  // are taken from the model in either case, and top is stored as the opposite of `bottom`.
  out_.BeginRecord(BrtTop10Filter)
      .U8(KeepUnowned(filter.flagsAsRead.value_or(kApplied.Mask()), kTop.Mask() | kPercent.Mask(),
                      kTop.If(!filter.bottom) | kPercent.If(filter.percent)))
      .F64(filter.count)
      .F64(filter.threshold)
      .EndRecord();
}

void KAutoFilterWriter::WriteFilterByKind(const DynamicFilter& filter) {
  out_.BeginRecord(BrtDynamicFilter)
      .U32(EncodeDynamicType(filter.type))
      .U8(filter.flagsAsRead)
      .F64(filter.value)
      .F64(filter.maximum)
      .EndRecord();
}

void KAutoFilterWriter::WriteFilterByKind(const CustomFilter& filter) {
  // An equal number stays a comparison: as a value it would match the cells that show it.
  if (HasLongText(filter.first) || (filter.second && HasLongText(*filter.second))) {
    // One long text moves both conditions to the newer records, because they share a begin record
    // and its item type.
    WriteAlternative(out_, ac_version::kExtended, [&] {
      WriteCustomFilters(filter, BrtBeginCustomFilters14, BrtCustomFilter14);
    });
  } else {
    WriteCustomFilters(filter, BrtBeginCustomFilters, BrtCustomFilter);
  }
}

void KAutoFilterWriter::WriteCustomFilters(const CustomFilter& filter, RecordType begin,
                                           RecordType item) {
  // A file may join a single condition too; one made here joins only two.
  const bool joined = filter.matchBoth && (filter.second || filter.matchBothAsRead);
  // With matchBoth set and no second condition, `joined` is true only if the file gave a value for
  // it, whatever that value was.
  out_.BeginRecord(begin).U32(KeepSpelling(filter.matchBothAsRead, joined)).EndRecord();
  WriteCondition(filter.first, item);
  if (filter.second) WriteCondition(*filter.second, item);
  // Both types of begin record are closed by this same end record.
  out_.WriteEmptyRecord(BrtEndCustomFilters);
}

void KAutoFilterWriter::WriteCondition(const FilterCondition& condition, RecordType type) {
  constexpr u8 kEqual = *kOperators.Backward(FilterOperator::Equal);
  const auto valueType = TypeOf(condition);
  // An operator that the table does not know is written as Equal.
  out_.BeginRecord(type).U8(valueType).U8(
      kOperators.Backward(condition.comparison).value_or(kEqual));
  // Eight bytes follow the type and the operator whatever the type, so the fixed part is always
  // ten bytes long. Only Text adds a string after it, and its eight bytes are just those that were
  // read.
  if (valueType == ValueType::Number) {
    out_.F64(WithoutNegativeZero(std::get<double>(condition.value)));
  } else if (valueType == ValueType::Boolean) {
    out_.U64(BooleanBytes(condition));
  } else {
    out_.U64(condition.valueBytesAsRead);
  }
  if (valueType == ValueType::Text) out_.WriteXLWideString(FilterValueToText(condition.value));
  out_.EndRecord();
}

/// Blank or not blank: an older reader shows every row.
void KAutoFilterWriter::WriteFallbackCustomFilters() {
  // The values are left empty, so TypeOf gives Blanks for the Equal condition and NonBlanks for
  // the NotEqual one.
  const CustomFilter anything{{FilterOperator::Equal, {}},
                              FilterCondition{FilterOperator::NotEqual, {}}};
  WriteCustomFilters(anything, BrtBeginCustomFilters, BrtCustomFilter);
}

void KAutoFilterWriter::WriteValueList(const ValueFilter& filter, auto writeValues) {
  // An empty text among the values stands for the blank cells. It shows up only here, as
  // WriteValues passes over it.
  const bool showBlanks = std::ranges::any_of(filter.values, &WStr::empty);
  out_.BeginRecord(BrtBeginFilters)
      .U32(KeepSpelling(filter.blanksAsRead, showBlanks))
      .U32(filter.calendar)
      .EndRecord();
  writeValues();
  for (const auto& group : filter.dates) WriteDateGroup(group);
  out_.WriteEmptyRecord(BrtEndFilters);
}

void KAutoFilterWriter::WriteFilterByKind(const ValueFilter& filter) {
  const auto writeShortValues = [&] { WriteValues(filter, BrtFilter); };
  const auto writeAllValues = [&] { WriteValues(filter, BrtFilter14); };
  const bool hasShortValue = std::ranges::any_of(filter.values, IsShort);
  // There are three cases. Without long text a plain list will do. With a long text beside a short
  // one or a date, the list stays open to older readers and only its values come in alternatives:
  // "a" and a text of 300 units give both in the extended one and "a" in the fallback. With
  // nothing else an older reader could match, the whole list goes in the extended alternative, and
  // the fallback is a filter that shows every row.
  if (std::ranges::none_of(filter.values, IsLong)) {
    WriteValueList(filter, writeShortValues);
  } else if (hasShortValue || !filter.dates.empty()) {
    WriteValueList(filter, [&] {
      WriteAlternative(out_, ac_version::kExtended, writeAllValues);
      // When only dates stand beside the long texts, a fallback would hold no records, so none is
      // written.
      if (hasShortValue) WriteAlternative(out_, ac_version::kFallback, writeShortValues);
    });
  } else {
    WriteAlternative(out_, ac_version::kExtended, [&] { WriteValueList(filter, writeAllValues); });
    WriteAlternative(out_, ac_version::kFallback, [&] { WriteFallbackCustomFilters(); });
  }
}

void KAutoFilterWriter::WriteValues(const ValueFilter& filter, RecordType type) {
  for (const auto& value : filter.values) {
    // Long text is let through only for the newer record type. The short values are written for
    // both types, so the extended alternative is complete by itself.
    if (IsShort(value) || (IsLong(value) && type == BrtFilter14)) {
      out_.BeginRecord(type).WriteXLWideString(value).EndRecord();
    }
  }
}

void KAutoFilterWriter::WriteDateGroup(const DateGroup& group) {
  const auto& time = group.time;
  // The day takes four bytes and the other parts two each, which makes 14 bytes of time before the
  // unused bytes and the grouping.
  out_.BeginRecord(BrtAFilterDateGroupItem).U16(time.year).U16(time.month).U32(time.day);
  out_.U16(time.hour).U16(time.minute).U16(time.second);
  out_.Write(group.unusedAsRead).U32(group.grouping).EndRecord();
}

void KAutoFilterWriter::WriteOtherItems(RecordType type, const auto& items,
                                        std::optional<u32> headerAsRead, auto writeItem) {
  // The items must not be empty, or the size less one would wrap around; the callers return early
  // for that. Of three items the first two go in the list, as the third is already in the standard
  // record.
  const auto others = std::span(items).first(items.size() - 1);
  if (others.empty()) return;
  WriteFutureBlock(out_, frt_product::kSuiteVersion, [&] {
    out_.BeginRecord(type)
        .U32(KeepUnowned(headerAsRead, frt_header::kOwned, frt_header::kBlank))
        .U32(others.size());
    for (const auto& item : others) writeItem(item);
    out_.EndRecord();
  });
}

void KAutoFilterWriter::WriteColorFilter(const auto& colors, std::optional<u32> listHeaderAsRead,
                                         bool isCellColor, auto appendDxf) {
  if (colors.empty()) return;
  const auto writeColor = [&](const auto& color) { out_.U32(appendDxf(color)).U32(isCellColor); };
  out_.BeginRecord(BrtColorFilter);
  // Each colour asks for its differential format while it is being written, so for colours A, B
  // and C the requests come in the order C, A, B. The index must be written where it is returned,
  // not worked out from the position of the colour.
  writeColor(colors.back());
  out_.EndRecord();
  WriteOtherItems(BrtColorFilterList, colors, listHeaderAsRead, writeColor);
}

void KAutoFilterWriter::WriteFilterByKind(const CellColorFilter& filter) {
  WriteColorFilter(filter.fills, filter.listHeaderAsRead, true,
                   [this](const XlsbFill& fill) { return env_.Dxfs().AppendFill(fill); });
}

void KAutoFilterWriter::WriteFilterByKind(const FontColorFilter& filter) {
  WriteColorFilter(filter.colors, filter.listHeaderAsRead, false, [this](const XlsbColor& color) {
    // A colour that is not explicit has no value to store, so it gets a format of a kind of its
    // own, with empty content.
    if (!color.IsExplicit()) return env_.Dxfs().Append(DxfKind::AutomaticColorCondition, {});
    return env_.Dxfs().AppendFontColor(color);
  });
}

void KAutoFilterWriter::WriteFilterByKind(const IconFilter& filter) {
  if (filter.icons.empty()) return;
  const auto& last = filter.icons.back();
  const auto writeLast = [&](RecordType type) {
    WriteIcon(out_.BeginRecord(type), last);
    out_.EndRecord();
  };
  // Only the last icon decides between the two record types. The others go to the list below
  // whatever set they are from.
  if (IsExtendedIconSet(last.set)) {
    WriteAlternative(out_, ac_version::kExtended, [&] { writeLast(BrtIconFilter14); });
  } else {
    writeLast(BrtIconFilter);
  }
  WriteOtherItems(BrtIconFilterList, filter.icons, filter.listHeaderAsRead,
                  [this](const Icon& icon) { WriteIcon(out_, icon); });
}

WStr KAutoFilterWriter::FilterValueToText(const Scalar& value) const {
  if (const auto* text = std::get_if<WStr>(&value)) return *text;
  if (const auto* number = std::get_if<double>(&value)) {
    return DoubleToText(WithoutNegativeZero(*number));
  }
  if (const auto* truth = std::get_if<bool>(&value)) return *truth ? u"TRUE" : u"FALSE";
  if (const auto* error = std::get_if<ErrorCode>(&value)) {
    // An error is spelt by the formula printer, from a formula made of that one token.
    return env_.Book().Get<IFormulas>().ToText(TokenVector{ErrorToken{*error}}, BookNotation::Path);
  }
  return {};
}

}  // namespace xlsb
