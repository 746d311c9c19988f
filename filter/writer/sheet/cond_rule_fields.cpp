/*
 * Turns a conditional-format rule into the fields that its record carries, and tells whether the
 * rule needs future records. VisitKind hands the concrete kind to an overload of FieldsOf, which
 * fills type, template, parameter, formulas and the flags of that kind; EncodeCfRuleFields then
 * merges in the flags that belong to the rule as a whole. NeedsExtendedRule goes the same way
 * through NeedsExtension, whose generic overload looks at the formulas FieldsOf would give. The
 * results hold views into the rule, so the rule must outlive them.
 */
#include "filter/writer/sheet/cond_rule_fields.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/icon_layout.h"

namespace xlsb {
namespace {

using namespace cond_layout;

/// Null when the operand is anything but one plain text.
const StringToken* GetTextParam(const TextCondition& condition) {
  return condition.operand.size() == 1 ? std::get_if<StringToken>(&condition.operand[0]) : nullptr;
}

// A text rule whose operand is, say, a cell reference has no plain text to store, so it goes to
// future records even where its formula would not need them. An empty operand asks for nothing.
bool NeedsExtText(const TextCondition& condition) {
  return !condition.operand.empty() && !GetTextParam(condition);
}

CfRuleFields FieldsOf(const KCondFmtColorScale&) {
  return {
      .type = RuleType::ColorScale, .ruleTemplate = RuleTemplate::ColorScale, .takesFormat = false};
}

CfRuleFields FieldsOf(const KCondFmtDataBar&) {
  return {.type = RuleType::DataBar, .ruleTemplate = RuleTemplate::DataBar, .takesFormat = false};
}

CfRuleFields FieldsOf(const KCondFmtIconSet&) {
  return {.type = RuleType::IconSet, .ruleTemplate = RuleTemplate::IconSet, .takesFormat = false};
}

// The template stays at its zero value here. The second bound is passed on only when the
// comparison has two, so a leftover one is not written.
CfRuleFields FieldsOf(const CellValueCondition& condition) {
  return {.type = RuleType::CellValue,
          .parameter = static_cast<u32>(condition.comparison),
          .formula1 = condition.formula1,
          .formula2 = condition.HasTwoBounds() ? TokenSpan(condition.formula2) : TokenSpan()};
}

CfRuleFields FieldsOf(const TextCondition& condition) {
  const auto* plain = GetTextParam(condition);
  return {.type = RuleType::Expression,
          .ruleTemplate = RuleTemplate::Text,
          .parameter = kTextTests.Backward(condition.test).value_or(0),
          .formula1 = condition.formula,
          .formula2 = plain ? TokenSpan() : TokenSpan(condition.operand),
          .text = plain ? std::optional<WStrView>(plain->text) : std::nullopt};
}

// The parameter counts from Today, which gives 0, so the order of TimePeriod's members is part of
// what gets stored.
CfRuleFields FieldsOf(const TimePeriodCondition& condition) {
  return {.type = RuleType::Expression,
          .ruleTemplate = kPeriodTemplates.Backward(condition.period).value_or(RuleTemplate::None),
          .parameter = static_cast<u32>(condition.period) - static_cast<u32>(TimePeriod::Today),
          .formula1 = condition.formula};
}

CfRuleFields FieldsOf(const ContentCondition& condition) {
  return {.type = RuleType::Expression,
          .ruleTemplate = kContentTemplates.Backward(condition.test).value_or(RuleTemplate::None),
          .formula1 = condition.formula};
}

CfRuleFields FieldsOf(const RankCondition& condition) {
  return {.type = RuleType::Rank,
          .ruleTemplate = RuleTemplate::Rank,
          .parameter = condition.rank,
          .flags = kBottom.If(condition.bottom) | kPercent.If(condition.percent)};
}

// Above and AboveOrEqual set the flag and other tests leave it clear; the template tells the finer
// difference.
CfRuleFields FieldsOf(const AverageCondition& condition) {
  const auto test = condition.test;
  return {.type = RuleType::Expression,
          .ruleTemplate = kAverageTemplates.Backward(test).value_or(RuleTemplate::None),
          .parameter = condition.deviations,
          .flags = kAbove.If(test == AverageTest::Above || test == AverageTest::AboveOrEqual)};
}

CfRuleFields FieldsOf(const UniquenessCondition& condition) {
  return {RuleType::Expression,
          condition.duplicates ? RuleTemplate::DuplicateValues : RuleTemplate::UniqueValues};
}

CfRuleFields FieldsOf(const ExpressionCondition& condition) {
  return {.type = RuleType::Expression,
          .ruleTemplate = RuleTemplate::Formula,
          .formula1 = condition.formula};
}

bool NamesSheet(const KCondFmtValue& value) { return NeedsFutureRecord(value.formula); }

bool NeedsExtension(const KCondFmtColorScale& scale) {
  return NamesSheet(scale.minimum.value) || NamesSheet(scale.maximum.value) ||
         (scale.middle && NamesSheet(scale.middle->value));
}

bool NeedsExtension(const KCondFmtDataBar& bar) {
  return NamesSheet(bar.minimum) || NamesSheet(bar.maximum);
}

bool NeedsExtension(const KCondFmtIconSet& icons) {
  return icons.customIcons || IsExtendedIconSet(icons.set) ||
         std::ranges::any_of(icons.thresholds, NamesSheet, &KCondFmtIconThreshold::value);
}

bool NeedsExtension(const TextCondition& condition) {
  return NeedsExtText(condition) || NeedsFutureRecord(condition.formula);
}

// Takes the kinds without an overload of their own, since a plain function wins over a template
// when both match exactly.
bool NeedsExtension(const auto& condition) {
  const auto fields = FieldsOf(condition);
  return NeedsFutureRecord(fields.formula1) || NeedsFutureRecord(fields.formula2);
}

}  // namespace

CfRuleFields EncodeCfRuleFields(const KCondFmtRule& rule) {
  auto fields = rule.VisitKind([](const auto& kind) { return FieldsOf(kind); });
  // These are the bits this code decides; the others keep the value they were read with. In an
  // average rule, for example, the bottom and percent bits stay as read, while a rank rule has
  // both rewritten.
  u32 owned = kStopIfTrue.Mask();
  if (rule.Is<RankCondition>()) owned |= kBottom.Mask() | kPercent.Mask();
  if (rule.Is<AverageCondition>()) owned |= kAbove.Mask();
  fields.flags =
      KeepUnowned(rule.flagsAsRead, owned, fields.flags | kStopIfTrue.If(rule.stopIfTrue));
  return fields;
}

bool NeedsExtendedRule(const KCondFmtRule& rule) {
  // A data bar's id ties its two forms together; any other rule with an id came in future records.
  if (rule.id && !rule.Is<KCondFmtDataBar>()) return true;
  return rule.VisitKind([](const auto& kind) { return NeedsExtension(kind); });
}

}  // namespace xlsb
