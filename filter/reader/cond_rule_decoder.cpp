/*
 * Turns the fields of a conditional-format rule record into the matching alternative of
 * KCondFmtRule::Kind. DecodeCfRuleFields reads the fixed fields in their stored order and leaves
 * the formulas and the text empty; these must be filled in before MapCfRuleType is called. The
 * type picks the kind, and for an expression the template narrows it further. Mapping moves
 * formulas and text out of the record, so a record can be mapped once.
 */
#include "filter/reader/cond_rule_decoder.h"

namespace xlsb {
namespace {

using namespace cond_layout;

CellValueCondition MakeCellValueCondition(CfRuleRecord& record) {
  CellValueCondition condition;
  // A parameter past the last comparison leaves the condition's default comparison in place.
  if (record.parameter <= static_cast<u32>(Comparison::LessOrEqual)) {
    condition.comparison = static_cast<Comparison>(record.parameter);
  }
  auto& first = record.formulas[0];
  auto& second = record.formulas[1];
  // The comparison must be settled first, as it decides how many formulas count. With two bounds
  // and one empty formula both stay empty, so half a range is never passed on.
  if (!condition.HasTwoBounds()) {
    condition.formula1 = std::move(first);
  } else if (!first.empty() && !second.empty()) {
    condition.formula1 = std::move(first);
    condition.formula2 = std::move(second);
  }
  return condition;
}

TextCondition MakeTextCondition(CfRuleRecord& record) {
  auto& formula = record.formulas[0];
  auto& operand = record.formulas[1];
  // The second formula wins over the record's text. A text that is present but empty still becomes
  // a string token.
  if (operand.empty() && record.text) operand.emplace_back(StringToken{std::move(*record.text)});
  return {kTextTests.Forward(record.parameter).value_or(TextTest::Contains), std::move(formula),
          std::move(operand)};
}

AverageCondition MakeAverageCondition(AverageTest test, u32 deviations) {
  // Deviations count for the two strict tests alone: Above with 1 keeps 1, while a test that
  // includes the average gets 0. A number over the limit also becomes 0.
  const bool strict = test == AverageTest::Above || test == AverageTest::Below;
  return {test, strict && deviations <= AverageCondition::kMostDeviations ? deviations : 0};
}

/// The template tells the ready-made rules from a formula of the user's own.
KCondFmtRule::Kind MapExpression(CfRuleRecord& record) {
  const auto chosen = record.ruleTemplate;
  auto& formula = record.formulas.front();
  if (chosen == RuleTemplate::Text) return MakeTextCondition(record);
  if (chosen == RuleTemplate::UniqueValues || chosen == RuleTemplate::DuplicateValues) {
    return UniquenessCondition{chosen == RuleTemplate::DuplicateValues};
  }
  if (const auto test = kContentTemplates.Forward(chosen)) {
    return ContentCondition{*test, std::move(formula)};
  }
  if (const auto period = kPeriodTemplates.Forward(chosen)) {
    return TimePeriodCondition{*period, std::move(formula)};
  }
  if (const auto test = kAverageTemplates.Forward(chosen)) {
    return MakeAverageCondition(*test, record.parameter);
  }
  // Any template not matched above ends here, so an unknown one keeps its formula.
  return ExpressionCondition{std::move(formula)};
}

}  // namespace

CfRuleRecord DecodeCfRuleFields(FieldCursor& fields) {
  CfRuleRecord record;
  record.type = RuleType{fields.U32()};
  record.ruleTemplate = RuleTemplate{fields.U32()};
  record.format = fields.U32();
  record.priority = fields.I32();
  record.parameter = fields.U32();
  for (auto& word : record.reserved) word = fields.U32();
  record.flags = fields.U16();
  // These sizes are the writer's own, and need not be those of the stored formulas.
  for (auto& size : record.formulaSizes) size = fields.U32();
  return record;
}

std::optional<KCondFmtRule::Kind> MapCfRuleType(CfRuleRecord& record) {
  // There is no default case: a number that names no known type leaves the switch and gives
  // nullopt.
  switch (record.type) {
    case RuleType::CellValue: return MakeCellValueCondition(record);
    case RuleType::Expression: return MapExpression(record);
    case RuleType::ColorScale: return KCondFmtColorScale();
    case RuleType::DataBar: return KCondFmtDataBar();
    case RuleType::IconSet: return KCondFmtIconSet();
    case RuleType::Rank:
      return RankCondition{record.parameter, kBottom.In(record.flags), kPercent.In(record.flags)};
  }
  return std::nullopt;
}

}  // namespace xlsb
