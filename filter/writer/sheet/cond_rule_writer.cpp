/*
 * Writes one conditional-format rule as a run of nested records: a begin record with the common
 * fields, the records of a colour scale, icon set or data bar if it is one, and an end record.
 * form_ picks the record types throughout, and with them whether formulas stand after the fields
 * or in the future-record header. Formulas are encoded before their record is begun, because the
 * header and the size fields need the finished buffers. Formats met on the way are added to lists
 * in target_.env, so writing a rule also changes state outside this class.
 */
#include "filter/writer/sheet/cond_rule_writer.h"

#include <limits>

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/icon_layout.h"
#include "filter/core/biff12/stored_number.h"
#include "filter/formula/encoder.h"
#include "filter/writer/dxf_list.h"
#include "filter/writer/sheet/cond_rule_fields.h"
#include "filter/writer/sheet/sheet_target.h"
#include "filter/writer/writer_env.h"
#include "sdk/styles.h"

namespace xlsb {
namespace {

using namespace cond_layout;

u32 TokensSize(const std::vector<XlsbFormulaBuffer>& formulas, size_t index) {
  return index < formulas.size() ? static_cast<u32>(formulas[index].rgce.Written().size()) : 0;
}

/// A value is stored as a number, as a formula or, for an end of the range, as neither.
struct ResolvedValue {
  double number = 0;
  TokenSpan formula{};
};

// A lone numeric token becomes the number: 10 gives number 10 and no formula. With a volatile mark
// beside it, both the number 10 and the whole formula are kept. Other tokens under a numeric type
// go out as a formula, with the number at 0; types outside the switch, such as the ends of the
// range, give neither.
ResolvedValue ResolveValue(const KCondFmtValue& value) {
  switch (value.type) {
    case CondValueType::Formula: return {.formula = value.formula};
    case CondValueType::Number:
    case CondValueType::Percent:
    case CondValueType::Percentile: break;
    default: return {};
  }
  const auto operands = WithoutVolatileMark(value.formula);
  // A number that is marked volatile was a formula in the file, and stays one.
  const auto formula =
      operands.size() < value.formula.size() ? TokenSpan(value.formula) : TokenSpan();
  if (operands.size() == 1) {
    const auto* only = &operands.front();
    if (const auto* whole = std::get_if<IntegerToken>(only)) {
      return {static_cast<double>(whole->value), formula};
    }
    if (const auto* real = std::get_if<NumberToken>(only)) {
      return {WithoutNegativeZero(real->value), formula};
    }
  }
  return {.formula = value.formula};
}

// Standard records get the plain ends, while the extended value records keep the automatic ones.
CondValueType WithoutAutomaticEnds(CondValueType type) {
  if (type == CondValueType::AutomaticMinimum) return CondValueType::Minimum;
  return type == CondValueType::AutomaticMaximum ? CondValueType::Maximum : type;
}

/// A priority that the record cannot hold would be negative, and such a rule is not read.
i32 StoredPriority(u32 priority) {
  // A priority of 3000000000 is stored as 2147483647; cast unclamped it would come out as
  // -1294967296.
  constexpr u32 kLowestPriority = std::numeric_limits<i32>::max();
  return static_cast<i32>(std::min(priority, kLowestPriority));
}

/// An empty text is a text all the same: a rule without one has none.
void WriteText(KXlsbRecordWriter& out, const CfRuleFields& fields) {
  fields.text ? out.WriteXLWideString(*fields.text) : out.WriteXLNullableWideString({});
}

// Leaves the record open, as the extended bar has more fields to add; the caller ends it. The file
// says whether the value is shown, hence the negation.
KXlsbRecordWriter& WriteBarBasics(KXlsbRecordWriter& out, const KCondFmtDataBar& bar) {
  return out.U8(bar.minimumLength).U8(bar.maximumLength).U8(!bar.hideValue);
}

}  // namespace

void KCondRuleWriter::WriteRule(const KCondFmtRule& rule, const std::optional<GUID>& id) const {
  auto& out = target_.out;
  if (IsStandard()) {
    WriteRuleRecord(rule);
  } else {
    // value() throws when a rule in future records comes without an id, before any of its records
    // is begun.
    WriteRuleRecord14(rule, id.value());
  }
  if (const auto* scale = rule.As<KCondFmtColorScale>()) {
    WriteColorScale(*scale);
  } else if (const auto* icons = rule.As<KCondFmtIconSet>()) {
    WriteIconSet(*icons);
  } else if (const auto* bar = rule.As<KCondFmtDataBar>()) {
    IsStandard() ? WriteDataBar(*bar) : WriteDataBar14(*bar);
  }
  // The id goes inside the rule, ahead of its end record, and only in the standard form; the
  // extended record has it among its own fields.
  if (IsStandard() && id) {
    WriteFutureBlock(out, frt_product::kExcel2010, [&] {
      out.BeginRecord(BrtCFRuleExt).U32(frt_header::kBlank).Guid(*id).EndRecord();
    });
  }
  out.WriteEmptyRecord(IsStandard() ? BrtEndCFRule : BrtEndCFRule14);
}

void KCondRuleWriter::WriteRuleRecord(const KCondFmtRule& rule) const {
  const auto fields = EncodeCfRuleFields(rule);
  const auto formulas = Encode({fields.formula1, fields.formula2}, rule.thirdFormula);
  auto& out = target_.out.BeginRecord(BrtBeginCFRule);
  WriteCommonFields(rule, fields, formulas);
  WriteText(out, fields);
  for (const auto& formula : formulas) out.WriteFormula(formula);
  out.EndRecord();
}

void KCondRuleWriter::WriteRuleRecord14(const KCondFmtRule& rule, const GUID& id) const {
  auto fields = EncodeCfRuleFields(rule);
  // An extension adds to a bar that the standard rule describes already, so it names no template.
  // WriteCommonFields writes this value in place of the preset.
  if (form_ == RuleForm::Extension) fields.ruleTemplate = RuleTemplate::None;
  const auto formulas = Encode({fields.formula1, fields.formula2}, rule.thirdFormula);
  auto& out = target_.out.BeginRecord(BrtBeginCFRule14);
  const auto& flagsAsRead = rule.formulaFlagsAsRead;
  // The header carries the formulas themselves, so the body below gives only their sizes.
  WriteFrtHeader(out, {}, formulas, rule.headerFlagsAsRead, std::nullopt,
                 flagsAsRead ? std::span<const u32>(*flagsAsRead) : std::span<const u32>());
  WriteCommonFields(rule, fields, formulas);
  out.U32(rule.extendedReservedAsRead).Guid(id).U32(rule.idWordAsRead);
  if (fields.ruleTemplate == RuleTemplate::Text) WriteText(out, fields);
  out.EndRecord();
}

void KCondRuleWriter::WriteCommonFields(const KCondFmtRule& rule, const CfRuleFields& fields,
                                        const Formulas& formulas) const {
  auto& out = target_.out;
  const bool isExtension = form_ == RuleForm::Extension;
  // Outside an extension, the preset read from a file wins over the template derived from the
  // kind.
  const u32 preset = isExtension ? static_cast<u32>(fields.ruleTemplate)
                                 : rule.preset.value_or(static_cast<u32>(fields.ruleTemplate));
  out.U32(fields.type).U32(preset).U32(fields.takesFormat ? AddFormat(rule) : kNoDxf);
  out.I32(isExtension ? kExtensionPriority : StoredPriority(rule.priority));
  out.U32(fields.parameter.value_or(rule.unusedParameterAsRead));
  for (const u32 word : rule.reservedAsRead) out.U32(word);
  out.U16(fields.flags);
  for (const size_t index : {0, 1, 2}) {
    // A size as read stands only for a formula that is there.
    const auto size = TokensSize(formulas, index);
    // For example, 12 bytes encoded and a size of 15 read gives 15. A size read as 0, a formula
    // that is missing now or an extension gives the computed size, which is 0 for the missing
    // formula.
    const bool kept = size != 0 && !isExtension && index < rule.formulaSizes.size() &&
                      rule.formulaSizes[index] != 0;
    out.U32(kept ? rule.formulaSizes[index] : size);
  }
}

// The index is one in the list that matches the form, standard or extended, so the two cannot be
// swapped. A format that sets nothing takes no entry.
u32 KCondRuleWriter::AddFormat(const KCondFmtRule& rule) const {
  if (!rule.format || rule.format->mask.Empty()) return kNoDxf;
  return (IsStandard() ? target_.env.Dxfs() : target_.env.ExtendedDxfs()).AddDxf(*rule.format);
}

/// Up to the first that is empty; the third only after the other two, as a file has them in turn.
KCondRuleWriter::Formulas KCondRuleWriter::Encode(std::initializer_list<TokenSpan> formulas,
                                                  TokenSpan third) const {
  Formulas encoded;
  for (const auto tokens : formulas) {
    // Stopping at the gap keeps positions in step with the size fields: with a first formula, no
    // second and a third, just the first is encoded.
    if (tokens.empty()) break;
    encoded.push_back(
        target_.env.FormulaEncoder().Encode(tokens, XlsbFormulaKind::ConditionalFormat));
  }
  if (encoded.size() == formulas.size() && !third.empty()) {
    encoded.push_back(
        target_.env.FormulaEncoder().Encode(third, XlsbFormulaKind::ConditionalFormat));
  }
  return encoded;
}

void KCondRuleWriter::WriteColorScale(const KCondFmtColorScale& scale) const {
  std::vector points{&scale.minimum};
  if (scale.middle) points.push_back(&*scale.middle);
  points.push_back(&scale.maximum);

  BeginRecord(BrtBeginColorScale, BrtBeginColorScale14).EndRecord();
  // All values come before all colours: a scale with a middle gives three values, then three
  // colours.
  for (const auto* point : points) WriteValue(point->value);
  for (const auto* point : points) WriteColor(point->color);
  target_.out.WriteEmptyRecord(IsStandard() ? BrtEndColorScale : BrtEndColorScale14);
}

void KCondRuleWriter::WriteIconSet(const KCondFmtIconSet& icons) const {
  auto& out = target_.out;
  BeginRecord(BrtBeginIconSet, BrtBeginIconSet14)
      .U32(IconSetTypeToKpiSet(icons.set))
      .U16(KeepUnowned(icons.flagsAsRead, kOwnedIconSetFlags,
                       kCustomIcons.If(icons.customIcons) | kIconsOnly.If(icons.hideValue) |
                           kReversed.If(icons.reversed)))
      .EndRecord();
  for (const auto& threshold : icons.thresholds) WriteValue(threshold.value, threshold.strict);
  if (icons.customIcons) {
    // A second pass, because the icon records follow all the thresholds.
    for (const auto& threshold : icons.thresholds) {
      WriteIcon(out.BeginRecord(BrtCFIcon).U32(frt_header::kBlank), threshold.icon);
      out.EndRecord();
    }
  }
  out.WriteEmptyRecord(IsStandard() ? BrtEndIconSet : BrtEndIconSet14);
}

void KCondRuleWriter::WriteDataBar(const KCondFmtDataBar& bar) const {
  WriteBarBasics(target_.out.BeginRecord(BrtBeginDatabar), bar).EndRecord();
  WriteValue(bar.minimum);
  WriteValue(bar.maximum);
  WriteColor(bar.fillColor);
  target_.out.WriteEmptyRecord(BrtEndDatabar);
}

void KCondRuleWriter::WriteDataBar14(const KCondFmtDataBar& bar) const {
  u32 flags = kGradient.If(bar.gradient);
  // The flags announce which optional colours follow. The loop that writes them walks the same
  // table, so flags and records agree in number and order.
  for (const auto& [flag, color] : kOptionalBarColors) flags |= flag.If((bar.*color).has_value());
  WriteBarBasics(target_.out.BeginRecord(BrtBeginDatabar14).U32(frt_header::kBlank), bar)
      .U8(kDirections.Backward(bar.direction).value_or(0))
      .U8(kAxes.Backward(bar.axis).value_or(0))
      .U16(KeepUnowned(bar.flagsAsRead, kOwnedDataBarFlags, flags))
      .EndRecord();
  WriteValue(bar.minimum);
  WriteValue(bar.maximum);
  // An extension leaves out the fill colour, which WriteDataBar puts into the standard rule.
  if (form_ == RuleForm::Extended) WriteColor(bar.fillColor);
  for (const auto& optional : kOptionalBarColors) {
    if (const auto& color = bar.*optional.color) WriteColor(*color);
  }
  if (bar.axis != BarAxis::None) WriteColor(bar.axisColor);
  target_.out.WriteEmptyRecord(BrtEndDatabar14);
}

void KCondRuleWriter::WriteValue(const KCondFmtValue& value, std::optional<bool> strict) const {
  const auto resolved = ResolveValue(value);
  const auto formulas = Encode({resolved.formula});
  const auto type = IsStandard() ? WithoutAutomaticEnds(value.type) : value.type;
  auto& out = target_.out.BeginRecord(IsStandard() ? BrtCFVO : BrtCFVO14);
  if (!IsStandard()) {
    const auto& flagsAsRead = value.formulaFlagsAsRead;
    WriteFrtHeader(out, {}, formulas, std::nullopt, std::nullopt,
                   flagsAsRead ? std::span<const u32>(&*flagsAsRead, 1) : std::span<const u32>());
  }
  out.U32(kValueTypes.Backward(type).value_or(0)).F64(resolved.number);
  // Strict true gives 1 and 0, strict false gives 1 and 1, and a value that is not an icon
  // threshold gives 0 and 0.
  out.U32(strict.has_value()).U32(!strict.value_or(true)).U32(TokensSize(formulas, 0));
  if (IsStandard() && !formulas.empty()) out.WriteFormula(formulas.front());
  out.EndRecord();
}

void KCondRuleWriter::WriteColor(const XlsbColor& color) const {
  BeginRecord(BrtColor, BrtColor14)
      .Write(EncodeColor(color, target_.env.Book().Get<IStyles>()))
      .EndRecord();
}

// The record is returned open, so each caller must add its fields and then call EndRecord.
KXlsbRecordWriter& KCondRuleWriter::BeginRecord(RecordType standard, RecordType extended) const {
  if (IsStandard()) return target_.out.BeginRecord(standard);
  return target_.out.BeginRecord(extended).U32(frt_header::kBlank);
}

}  // namespace xlsb
