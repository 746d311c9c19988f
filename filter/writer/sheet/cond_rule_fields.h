// From a conditional-format rule to the fields of its record.
#pragma once

#include "filter/core/biff12/cond_format_layout.h"

namespace xlsb {

/// What BrtBeginCFRule and BrtBeginCFRule14 both say of a rule's kind. It borrows from the rule.
struct CfRuleFields {
  cond_layout::RuleType type{};
  cond_layout::RuleTemplate ruleTemplate{};
  /// None for a kind that has none.
  std::optional<u32> parameter{};
  u32 flags = 0;
  TokenSpan formula1{};
  TokenSpan formula2{};

  /// Of a text rule whose operand is a plain text, which may be empty; none for any other rule. Any
  /// other operand is the second formula.
  std::optional<WStrView> text{};

  /// False for the rules that draw by themselves.
  bool takesFormat = true;
};

CfRuleFields EncodeCfRuleFields(const KCondFmtRule& rule);

/// Whether the rule stands in future records alone.
bool NeedsExtendedRule(const KCondFmtRule& rule);

}  // namespace xlsb
