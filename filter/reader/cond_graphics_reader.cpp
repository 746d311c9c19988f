/*
 * Fills in the color scale, data bar or icon set of one rule from the records nested in it.
 * Values, colors and icons come without a place of their own, so one counter numbers the values,
 * another the colors or icons, and for bars a queue of pointers says where the next color goes.
 * Begin and end records of a graphic reset all three, so an extended graphic for the same rule
 * counts from zero again. A record that does not suit the rule's kind changes nothing in it.
 */
#include "filter/reader/cond_graphics_reader.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/cond_format_layout.h"
#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/icon_layout.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/formula/decoder.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using namespace cond_layout;

/// Null for a place that the scale does not have.
KCondFmtColorPoint* PointAt(KCondFmtColorScale& scale, size_t place) {
  // With a middle, the places are 0, 1 and 2; without one, place 1 is the maximum and 2 is null.
  // The middle must therefore exist before a place is looked up.
  if (place == 0) return &scale.minimum;
  if (place == 1 && scale.middle) return &*scale.middle;
  return place == (scale.middle ? 2 : 1) ? &scale.maximum : nullptr;
}

bool IsValueRecord(std::optional<RecordType> type) { return type == BrtCFVO || type == BrtCFVO14; }

// A percentage of 250 becomes 100, while a plain number of 250 stays. A minimum or maximum needs
// no number, so its formula is empty.
TokenVector NumberAsFormula(CondValueType type, double number) {
  switch (type) {
    case CondValueType::Minimum:
    case CondValueType::Maximum: return {};
    case CondValueType::Percent:
    case CondValueType::Percentile: return {NumberToken{std::clamp(number, 0.0, 100.0)}};
    default: return {NumberToken{number}};
  }
}

void ReadBarBasics(FieldCursor& fields, KCondFmtDataBar& bar) {
  bar.minimumLength = fields.U8();
  bar.maximumLength = fields.U8();
  // The byte says whether to show the value, so zero hides it.
  bar.hideValue = fields.U8() == 0;
}

}  // namespace

bool KCondGraphicsReader::Offer() {
  using Self = KCondGraphicsReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginIconSet, &Self::OnBrtBeginIconSet},
      {BrtBeginIconSet14, &Self::OnBrtBeginIconSet14},
      {BrtCFIcon, &Self::OnBrtCFIcon},
      {BrtBeginDatabar, &Self::OnBrtBeginDatabar},
      {BrtBeginDatabar14, &Self::OnBrtBeginDatabar14},
      {BrtCFVO, &Self::OnBrtCFVO},
      {BrtCFVO14, &Self::OnBrtCFVO14},
      {BrtColor, &Self::OnBrtColor},
      {BrtColor14, &Self::OnBrtColor14},
      {BrtBeginColorScale, &Self::ResetCfvoState},
      {BrtBeginColorScale14, &Self::ResetCfvoState},
      {BrtEndColorScale, &Self::ResetCfvoState},
      {BrtEndColorScale14, &Self::ResetCfvoState},
      {BrtEndIconSet, &Self::ResetCfvoState},
      {BrtEndIconSet14, &Self::ResetCfvoState},
      {BrtEndDatabar, &Self::ResetCfvoState},
      {BrtEndDatabar14, &Self::ResetCfvoState},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

void KCondGraphicsReader::ResetCfvoState(FieldCursor) {
  valueCount_ = 0;
  colorOrIconCount_ = 0;
  colorQueue_.clear();
}

void KCondGraphicsReader::OnBrtBeginIconSet(FieldCursor fields) { ReadIconSet(fields, false); }

void KCondGraphicsReader::OnBrtBeginIconSet14(FieldCursor fields) {
  if (ReadFrtHeader(fields)) ReadIconSet(fields, true);
}

void KCondGraphicsReader::ReadIconSet(FieldCursor fields, bool extended) {
  ResetCfvoState();
  auto* icons = RuleAs<KCondFmtIconSet>();
  if (!icons || fields.Left() < kIconSetSize) return;
  // A known type replaces the whole set, thresholds included, so the flags are set after it. An
  // unknown type keeps the set that the rule has.
  if (const auto set = MapIconSetType(fields.U32()); set != IconSet::None) {
    *icons = KCondFmtIconSet(set);
  }
  const auto flags = fields.U16();
  // Only an extended record can turn custom icons on, and icon records are ignored without it.
  icons->customIcons = extended && kCustomIcons.In(flags);
  icons->hideValue = kIconsOnly.In(flags);
  icons->reversed = kReversed.In(flags);
  icons->flagsAsRead = flags;
}

void KCondGraphicsReader::OnBrtCFIcon(FieldCursor fields) {
  // Counted before the checks, so that a skipped icon does not shift the ones after it.
  const auto place = colorOrIconCount_++;
  auto* icons = RuleAs<KCondFmtIconSet>();
  if (!icons || !icons->customIcons || place >= icons->thresholds.size()) return;
  fields.Skip(frt_header::kBlankSize);
  icons->thresholds[place].icon = ReadIcon(fields);
}

void KCondGraphicsReader::OnBrtBeginDatabar(FieldCursor fields) {
  ResetCfvoState();
  auto* bar = RuleAs<KCondFmtDataBar>();
  if (!bar || fields.Left() < kDataBarSize) return;
  ReadBarBasics(fields, *bar);
  // A standard bar has a single color. The pointer leads into the rule, which must stay in place
  // while this reader lives.
  colorQueue_.push_back(&bar->fillColor);
}

void KCondGraphicsReader::OnBrtBeginDatabar14(FieldCursor fields) {
  ResetCfvoState();
  auto* bar = RuleAs<KCondFmtDataBar>();
  if (!bar || fields.Left() < kDataBar14Size) return;
  fields.Skip(frt_header::kBlankSize);
  ReadBarBasics(fields, *bar);
  bar->direction = kDirections.Forward(fields.U8()).value_or(BarDirection::ByContext);
  bar->axis = kAxes.Forward(fields.U8()).value_or(BarAxis::Automatic);
  const auto flags = fields.U16();
  bar->gradient = kGradient.In(flags);
  bar->flagsAsRead = flags;

  // The queue must follow the order of the color records: fill, optional colors, axis. A record
  // that only adds to an earlier rule brings no fill, so without optional colors its first color
  // is the axis.
  if (standsAlone_) colorQueue_.push_back(&bar->fillColor);
  for (const auto& [flag, color] : kOptionalBarColors) {
    // The color exists from here on, even if its record never comes.
    if (flag.In(flags)) colorQueue_.push_back(&(bar->*color).emplace());
  }
  if (bar->axis != BarAxis::None) colorQueue_.push_back(&bar->axisColor);
}

void KCondGraphicsReader::OnBrtCFVO(FieldCursor fields) { ReadCfvo(valueCount_++, fields, {}); }

void KCondGraphicsReader::OnBrtCFVO14(FieldCursor fields) {
  // Counted even when the header cannot be read, so that later values keep their places.
  const auto place = valueCount_++;
  auto header = ReadFrtHeader(fields);
  if (!header) return;
  TokenVector formula;
  std::optional<u32> formulaFlags;
  if (!header->formulas.empty()) {
    if (header->formulaFlags.front() != frt_header::kFormulaFlags) {
      formulaFlags = header->formulaFlags.front();
    }
    formula = decoder_
                  .DecodeFrtParsedFormula(header->formulas.front(), source_.sheet.Index(),
                                          FormulaSource::Validation)
                  .tokens;
    // An empty formula would make ReadCfvo fall back to the number, so one that cannot be read
    // becomes an error value.
    if (formula.empty()) formula = {ErrorToken{ErrorCode::Value}};
  }
  ReadCfvo(place, fields, std::move(formula), formulaFlags);
}

void KCondGraphicsReader::ReadCfvo(size_t place, FieldCursor fields, TokenVector formula,
                                   std::optional<u32> formulaFlags) {
  if (fields.Left() < kValueSize) return;
  const auto type = kValueTypes.Forward(fields.U32()).value_or(CondValueType::None);
  const auto number = fields.F64();
  const bool hasComparison = fields.U32() != 0;
  // The word is read before the test, so that the cursor moves past it in either case.
  const bool greaterOrEqual = fields.U32() != 0 && hasComparison;
  const bool hasFormula = fields.U32() != 0 && !fields.AtEnd();
  // A formula from the extended header goes before one in the record body, and the plain number
  // comes last.
  if (formula.empty()) {
    formula = hasFormula ? ReadValueFormula(fields) : NumberAsFormula(type, number);
  }
  AddCfvoToRule(place, {type, std::move(formula), formulaFlags}, greaterOrEqual);
}

TokenVector KCondGraphicsReader::ReadValueFormula(FieldCursor& fields) {
  auto& formula =
      decoder_.DecodeParsedFormula(fields, source_.sheet.Index(), FormulaSource::ConditionalFormat);
  if (!formula) return {ErrorToken{ErrorCode::Value}};
  return std::move(formula.tokens);
}

void KCondGraphicsReader::AddCfvoToRule(size_t place, KCondFmtValue value, bool greaterOrEqual) {
  if (auto* scale = RuleAs<KCondFmtColorScale>()) {
    // The number of points is not known in advance. If another value record follows the second
    // value, the scale has three points and this is the middle; otherwise it is the maximum. This
    // must come before PointAt.
    if (place == 1 && IsValueRecord(source_.records.PeekType())) scale->middle.emplace();
    if (auto* point = PointAt(*scale, place)) point->value = std::move(value);
  } else if (auto* bar = RuleAs<KCondFmtDataBar>(); bar && place <= 1) {
    (place == 0 ? bar->minimum : bar->maximum) = std::move(value);
  } else if (auto* icons = RuleAs<KCondFmtIconSet>(); icons && place < icons->thresholds.size()) {
    icons->thresholds[place].value = std::move(value);
    // A strict threshold takes only values above it, not those equal to it.
    icons->thresholds[place].strict = !greaterOrEqual;
  }
}

void KCondGraphicsReader::OnBrtColor(FieldCursor fields) {
  SetCfRuleColor(colorOrIconCount_++, DecodeBrtColor(fields));
}

// For a scale, the values must have come before the colors, since they decide whether place 1 is
// the middle or the maximum. Other kinds go by the queue, and a color beyond its end is ignored.
void KCondGraphicsReader::SetCfRuleColor(size_t place, const XlsbColor& color) {
  if (auto* scale = RuleAs<KCondFmtColorScale>()) {
    if (auto* point = PointAt(*scale, place)) point->color = color;
  } else if (place < colorQueue_.size()) {
    *colorQueue_[place] = color;
  }
}

void KCondGraphicsReader::OnBrtColor14(FieldCursor fields) {
  // Past its blank header, the record is laid out as the standard one.
  fields.Skip(frt_header::kBlankSize);
  OnBrtColor(fields);
}

}  // namespace xlsb
