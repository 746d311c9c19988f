/*
 * Converts pivot filters between PivotFilterDesc and their BIFF12 records, in both directions.
 * ReadPivotFilter takes the fixed fields and the texts from the record at which the reader stands,
 * then lets KOperandReader gather the operands from the records inside the filter.
 * WritePivotFilter goes the other way: begin record, an autofilter with one column whose form
 * follows from the filter type, an optional whole-day block and the end record. The type steers
 * both directions, through range tests that depend on the order of the PivotFilterType enumerators
 * and through a table of comparisons.
 */
#include "filter/pivot/pivot_filters.h"

#include "filter/core/biff12/auto_filter_layout.h"
#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"

namespace xlsb {
namespace {

using namespace filter_layout;
using enum PivotFilterType;

constexpr i32 kNone = -1;

// BrtBeginSXFILTER, whose type is a PivotFilterType
constexpr size_t kFilterSize = 30;
constexpr Flag kHasName{0};
constexpr Flag kHasDescription{1};
constexpr Flag kHasText1{2};
constexpr Flag kHasText2{3};
// The bits that the writer works out from the filter's own texts. They are passed along with the
// flags as read, so that stale presence bits do not outlive a changed name.
constexpr u32 kOwnedFlags =
    kHasName.Mask() | kHasDescription.Mask() | kHasText1.Mask() | kHasText2.Mask();

// BrtTop10Filter
constexpr u32 kOwnedTopFlags = kTop.Mask() | kPercent.Mask();

// BrtSxFilter15
constexpr Flag kWholeDay{0};

/// A filter that is one comparison, whose text may stand between wildcards.
struct Comparison {
  PivotFilterType type;
  FilterOperator op;
  WStrView prefix{};
  WStrView suffix{};
};

// Types missing here are handled elsewhere: CaptionEqual as a list of values, the between types as
// pairs of conditions. WriteCustomFilter falls back to a blank condition for a type it does not
// find.
constexpr Comparison kComparisons[] = {
    {CaptionNotEqual, FilterOperator::NotEqual},
    {CaptionBeginsWith, FilterOperator::Equal, u"", u"*"},
    {CaptionNotBeginsWith, FilterOperator::NotEqual, u"", u"*"},
    {CaptionEndsWith, FilterOperator::Equal, u"*", u""},
    {CaptionNotEndsWith, FilterOperator::NotEqual, u"*", u""},
    {CaptionContains, FilterOperator::Equal, u"*", u"*"},
    {CaptionNotContains, FilterOperator::NotEqual, u"*", u"*"},
    {CaptionGreaterThan, FilterOperator::Greater},
    {CaptionGreaterThanOrEqual, FilterOperator::GreaterOrEqual},
    {CaptionLessThan, FilterOperator::Less},
    {CaptionLessThanOrEqual, FilterOperator::LessOrEqual},
    {ValueEqual, FilterOperator::Equal},
    {ValueNotEqual, FilterOperator::NotEqual},
    {ValueGreaterThan, FilterOperator::Greater},
    {ValueGreaterThanOrEqual, FilterOperator::GreaterOrEqual},
    {ValueLessThan, FilterOperator::Less},
    {ValueLessThanOrEqual, FilterOperator::LessOrEqual},
    {DateEqual, FilterOperator::Equal},
    {DateNotEqual, FilterOperator::NotEqual},
    {DateNewerThan, FilterOperator::Greater},
    {DateNewerThanOrEqual, FilterOperator::GreaterOrEqual},
    {DateOlderThan, FilterOperator::Less},
    {DateOlderThanOrEqual, FilterOperator::LessOrEqual},
};

// Both ends are included. The callers rely on the enumerators between first and last belonging
// together, so a new type put inside such a range changes their answers.
bool IsIn(PivotFilterType type, PivotFilterType first, PivotFilterType last) {
  return type >= first && type <= last;
}

bool IsTop(PivotFilterType type) { return IsIn(type, TopCount, TopSum); }
bool IsCaption(PivotFilterType type) { return IsIn(type, CaptionEqual, CaptionNotBetween); }
bool IsPeriod(PivotFilterType type) { return IsIn(type, Tomorrow, December); }

// Tested as two ranges, one from DateEqual and one from DateNotEqual, so both must stay unbroken.
bool IsDateComparison(PivotFilterType type) {
  return IsIn(type, DateEqual, DateBetween) || IsIn(type, DateNotEqual, DateNotBetween);
}

bool IsBetween(PivotFilterType type) {
  return type == CaptionBetween || type == ValueBetween || type == DateBetween;
}

bool IsNotBetween(PivotFilterType type) {
  return type == CaptionNotBetween || type == ValueNotBetween || type == DateNotBetween;
}

/// Fills a filter from the records inside it.
class KOperandReader {
 public:
  explicit KOperandReader(PivotFilterDesc& filter) : filter_(filter) {}

  // Hands the records up to the end of the filter to the handlers below. The type must already be
  // set in the filter, because OnBrtCustomFilter looks at it.
  void Read(KXlsbRecordReader& records) {
    static constexpr auto kHandlers = MakeHandlerMap<KOperandReader>({
        {BrtFilter, &KOperandReader::OnBrtFilter},
        {BrtCustomFilter, &KOperandReader::OnBrtCustomFilter},
        {BrtTop10Filter, &KOperandReader::OnBrtTop10Filter},
        {BrtDynamicFilter, &KOperandReader::OnBrtDynamicFilter},
        {BrtSxFilter15, &KOperandReader::OnBrtSxFilter15},
        {BrtUid, &KOperandReader::OnBrtUid},
    });
    kHandlers.ReadThrough(BrtEndSXFilter, *this, records);
  }

 private:
  void OnBrtFilter(FieldCursor fields) { filter_.text1 = fields.ReadXLWideString(); }

  // The first condition fills text1 or number1, the second text2 or number2. A record too short
  // for the fixed part is passed over and does not count as a condition.
  void OnBrtCustomFilter(FieldCursor fields) {
    if (fields.Left() < kCustomFilterSize) return;
    const auto operand = static_cast<ValueType>(fields.U8());
    fields.Skip(sizeof(u8));  // The operator, which the type tells.
    const auto number = fields.F64();
    // The place is used up whatever the operand type is, so a second condition lands in the second
    // pair even if the first held neither a number nor a text.
    const bool first = std::exchange(atFirstCondition_, false);
    if (operand == ValueType::Number) {
      (first ? filter_.number1 : filter_.number2) = number;
      // Remembers that a caption was compared as a number, so that WriteCustomFilterValue writes a
      // number again and not the text.
      filter_.captionIsNumber |= IsCaption(filter_.type);
    }
    // The string follows the fixed part, and the number in front of it is ignored for a text.
    if (operand == ValueType::Text)
      (first ? filter_.text1 : filter_.text2) = fields.ReadXLWideString();
  }

  void OnBrtTop10Filter(FieldCursor fields) {
    if (fields.Left() < kTop10Size) return;
    const auto flags = fields.U8();
    filter_.top = kTop.In(flags);
    filter_.topFlagsAsRead = flags;
    // The number asked for comes first and the threshold second. WriteTopFilter keeps the same
    // order.
    filter_.number1 = fields.F64();
    filter_.topThreshold = fields.F64();
  }

  void OnBrtDynamicFilter(FieldCursor fields) {
    if (fields.Left() < kDynamicFilterSize) return;
    fields.Skip(sizeof(u32));  // The period, which the type tells.
    filter_.periodFlagsAsRead = fields.U8();
    filter_.periodStart = fields.F64();
    filter_.periodEnd = fields.F64();
  }

  void OnBrtSxFilter15(FieldCursor fields) { filter_.wholeDay = kWholeDay.In(fields.U8()); }

  // The one inside the filter stands before the autofilter of its operands.
  void OnBrtUid(FieldCursor fields) { filter_.operandsUid = ReadUid(fields); }

  PivotFilterDesc& filter_;
  // True until one condition of sufficient size has been read. It belongs to one filter, so a
  // reader object must not be reused for another.
  bool atFirstCondition_ = true;
};

// Writes the begin record in the field order that ReadPivotFilter expects.
void WriteFilterRecord(KXlsbRecordWriter& out, const PivotFilterDesc& filter) {
  // Caption filters state text1 even when it is empty, since the type decides and not the content.
  // Only the two caption between types add text2.
  const bool hasText1 = IsCaption(filter.type);
  const bool hasText2 = IsIn(filter.type, CaptionBetween, CaptionNotBetween);
  out.BeginRecord(BrtBeginSXFILTER)
      .I32(filter.field)
      .I32(filter.memberPropertyField)
      .U32(filter.type)
      .I32(filter.evaluationOrder)
      .U32(filter.id)
      .I32(UsesDataField(filter.type) ? filter.dataField : kNone)
      .I32(filter.measureHierarchy)
      .U16(KeepUnowned(filter.flagsAsRead, kOwnedFlags,
                       kHasName.If(!filter.name.empty()) |
                           kHasDescription.If(!filter.description.empty()) |
                           kHasText1.If(hasText1) | kHasText2.If(hasText2)));
  // The strings follow in the order of their flag bits, and each condition must equal the one used
  // for its bit, or a reader would assign the texts wrongly.
  if (!filter.name.empty()) out.WriteXLWideString(filter.name);
  if (!filter.description.empty()) out.WriteXLWideString(filter.description);
  if (hasText1) out.WriteXLWideString(filter.text1);
  if (hasText2) out.WriteXLWideString(filter.text2);
  out.EndRecord();
}

void WriteCustomFilterValue(KXlsbRecordWriter& out, const PivotFilterDesc& filter,
                            FilterOperator op, WStrView text, double number) {
  const auto code = kOperators.Backward(op).value_or(0);
  out.BeginRecord(BrtCustomFilter);
  // Only captions compare as text, and not when they were read as numbers. The number slot is then
  // 0 and the string comes after it, while a numeric condition ends with the number.
  if (IsCaption(filter.type) && !filter.captionIsNumber) {
    out.U8(ValueType::Text).U8(code).F64(0).WriteXLWideString(text);
  } else {
    out.U8(ValueType::Number).U8(code).F64(number);
  }
  out.EndRecord();
}

// Writes the single condition of a type that is no pair. For CaptionContains with the text "ab"
// the operand becomes "*ab*" with the operator Equal.
void WriteCustomFilter(KXlsbRecordWriter& out, const PivotFilterDesc& filter) {
  const auto* comparison = std::ranges::find(kComparisons, filter.type, &Comparison::type);
  // A type without a comparison still gets one condition, all zeros, so that the list around it is
  // not empty.
  if (comparison == std::end(kComparisons)) {
    out.BeginRecord(BrtCustomFilter).Zeros(kCustomFilterSize).EndRecord();
    return;
  }
  // The wildcards matter only for captions compared as text. For values and dates this string is
  // built but WriteCustomFilterValue writes number1 instead.
  const auto text = WStr(comparison->prefix).append(filter.text1).append(comparison->suffix);
  WriteCustomFilterValue(out, filter, comparison->op, text, filter.number1);
}

void WriteCustomFilters(KXlsbRecordWriter& out, const PivotFilterDesc& filter) {
  const auto writePair = [&](FilterOperator first, FilterOperator second) {
    WriteCustomFilterValue(out, filter, first, filter.text1, filter.number1);
    WriteCustomFilterValue(out, filter, second, filter.text2, filter.number2);
  };
  // Stated as 1 when both conditions must hold and 0 when one is enough.
  const bool bothMustHold = IsBetween(filter.type);
  out.BeginRecord(BrtBeginCustomFilters).U32(bothMustHold).EndRecord();
  if (bothMustHold) {
    // Both ends belong to the range: between 10 and 20 becomes at least 10 and at most 20.
    writePair(FilterOperator::GreaterOrEqual, FilterOperator::LessOrEqual);
  } else if (IsNotBetween(filter.type)) {
    // The exact opposite, so the ends are excluded: not between 10 and 20 becomes below 10 or
    // above 20.
    writePair(FilterOperator::Less, FilterOperator::Greater);
  } else {
    WriteCustomFilter(out, filter);
  }
  out.WriteEmptyRecord(BrtEndCustomFilters);
}

// Without a threshold of its own the filter repeats number1, so a top 10 writes 10 twice. The
// percent flag is derived from the type, not from a member.
void WriteTopFilter(KXlsbRecordWriter& out, const PivotFilterDesc& filter) {
  out.BeginRecord(BrtTop10Filter)
      .U8(KeepUnowned(
          filter.topFlagsAsRead, kOwnedTopFlags,
          kTop.If(filter.top) | kPercent.If(filter.type == TopPercent) | kApplied.Mask()))
      .F64(filter.number1)
      .F64(filter.topThreshold.value_or(filter.number1))
      .EndRecord();
}

// Equality goes out as a list of one value instead of a condition. An empty text also sets the
// word for blanks to 1.
void WriteEqualsFilter(KXlsbRecordWriter& out, WStrView text) {
  const bool matchesBlanks = text.empty();
  out.BeginRecord(BrtBeginFilters).U32(matchesBlanks).U32(0).EndRecord();
  out.BeginRecord(BrtFilter).WriteXLWideString(text).EndRecord();
  out.WriteEmptyRecord(BrtEndFilters);
}

void WritePeriodFilter(KXlsbRecordWriter& out, const PivotFilterDesc& filter) {
  // The record numbers the periods in the order of the filter types.
  const auto period = EncodeDynamicType(DynamicFilterType::Tomorrow) +
                      static_cast<u32>(filter.type) - static_cast<u32>(Tomorrow);
  // A month or a quarter of any year has no bounds.
  const bool bounded = filter.type <= YearToDate;
  // The period is an offset from Tomorrow, so the type right after Tomorrow gets the code of
  // Tomorrow plus 1. Types after YearToDate write 0 for both bounds.
  out.BeginRecord(BrtDynamicFilter)
      .U32(period)
      .U8(filter.periodFlagsAsRead)
      .F64(bounded ? filter.periodStart : 0)
      .F64(bounded ? filter.periodEnd : 0)
      .EndRecord();
}

// Wraps the operands in an autofilter with a default range and a single column numbered 0. The
// branch taken must suit the handlers of KOperandReader, which read the same records back.
void WriteOperands(KXlsbRecordWriter& out, const PivotFilterDesc& filter) {
  if (filter.operandsUid) WriteUid(out, ac_version::kExtended2016, *filter.operandsUid);
  out.BeginRecord(BrtBeginAFilter).Rfx({}).EndRecord();
  out.BeginRecord(BrtBeginFilterColumn).U32(0).U16(0).EndRecord();
  if (IsTop(filter.type)) {
    WriteTopFilter(out, filter);
  } else if (filter.type == CaptionEqual) {
    WriteEqualsFilter(out, filter.text1);
  } else if (IsPeriod(filter.type)) {
    WritePeriodFilter(out, filter);
  } else {
    WriteCustomFilters(out, filter);
  }
  out.WriteEmptyRecord(BrtEndFilterColumn);
  out.WriteEmptyRecord(BrtEndAFilter);
}

}  // namespace

// Top filters and value comparisons measure a data field. The reader and the writer both ask here,
// so they agree on when the data field counts.
bool UsesDataField(PivotFilterType type) {
  return IsTop(type) || IsIn(type, ValueEqual, ValueNotBetween);
}

// Expects the reader to stand at the begin record of a filter, and moves it on through the records
// inside. A uid ahead of that record is not picked up here.
std::optional<PivotFilterDesc> ReadPivotFilter(KXlsbRecordReader& records) {
  auto fields = records.Fields();
  // Seven fields of 4 bytes and the 2 bytes of flags make the 30 bytes that must be there. A
  // shorter record gives no filter, and the reader is not moved.
  if (fields.Left() < kFilterSize) return std::nullopt;
  PivotFilterDesc filter;
  filter.field = fields.I32();
  filter.memberPropertyField = fields.I32();
  const auto type = static_cast<PivotFilterType>(fields.U32());
  // A number above DateNotBetween becomes Unknown, so that the code below does not meet a value
  // outside the enumeration.
  filter.type = type <= DateNotBetween ? type : Unknown;
  filter.evaluationOrder = fields.I32();
  filter.id = fields.U32();
  // Read for every type so that the cursor stays in step, but kept only where the type uses it.
  const auto dataField = fields.I32();
  if (UsesDataField(filter.type)) filter.dataField = dataField;
  filter.measureHierarchy = fields.I32();

  const auto flags = fields.U16();
  filter.flagsAsRead = flags;
  // Reads a string only when its bit is set and otherwise leaves the cursor alone. The four calls
  // below must therefore stay in the order in which the strings are stored.
  const auto textIf = [&](Flag present) {
    return present.In(flags) ? std::optional(fields.ReadXLWideString()) : std::nullopt;
  };
  filter.name = textIf(kHasName).value_or(WStr());
  filter.description = textIf(kHasDescription).value_or(WStr());
  // Kept as optionals, because a text that is present but empty must still win over the operand,
  // while an absent one must not.
  const auto text1 = textIf(kHasText1);
  const auto text2 = textIf(kHasText2);

  KOperandReader(filter).Read(records);
  // These are what the user typed. The operands have wildcards added, or have become numbers.
  filter.text1 = text1.value_or(filter.text1);
  // For a caption filter that contains "ab", the operand read is "*ab*" and the stated text "ab",
  // and the stated one is kept. Writing then adds the wildcards once, not twice.
  filter.text2 = text2.value_or(filter.text2);
  return filter;
}

// The uid of the filter goes before its begin record, while the uid of the operands goes inside,
// before the autofilter.
void WritePivotFilter(KXlsbRecordWriter& out, const PivotFilterDesc& filter) {
  if (filter.uid) WriteUid(out, ac_version::kExtended2016, *filter.uid);
  WriteFilterRecord(out, filter);
  WriteOperands(out, filter);
  // The whole-day flag is written only for date comparisons, even if it is set on another type. It
  // has a future block of its own, after the operands and before the end record.
  if (filter.wholeDay && IsDateComparison(filter.type)) {
    WriteFutureBlock(out, frt_product::kExcel2010,
                     [&] { out.BeginRecord(BrtSxFilter15).U8(kWholeDay.Mask()).EndRecord(); });
  }
  out.WriteEmptyRecord(BrtEndSXFilter);
}

}  // namespace xlsb
