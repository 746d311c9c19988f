// From the fields of a conditional-format rule record to the kind of rule that they describe.
#pragma once

#include <array>

#include "filter/core/biff12/cond_format_layout.h"
#include "filter/core/biff12/field_cursor.h"

namespace xlsb {

/// What BrtBeginCFRule and BrtBeginCFRule14 both say.
struct CfRuleRecord {
  cond_layout::RuleType type{};
  cond_layout::RuleTemplate ruleTemplate{};
  u32 format = 0;
  i32 priority = 0;
  u32 parameter = 0;
  std::array<u32, cond_layout::kRuleReservedWords> reserved{};
  u32 extendedReserved = 0;
  u16 flags = 0;
  std::array<u32, 3> formulaSizes{};

  /// A formula that is absent or could not be decoded is empty. No kind of rule uses the third.
  std::array<TokenVector, 3> formulas{};
  /// None where the record has none, which is not the empty text.
  std::optional<WStr> text;

  /// Only in the extended record.
  std::optional<GUID> id;
  u32 idWord = 1;
  u32 headerFlags = 0;
  /// Of the extended record, in front of each formula.
  std::array<u32, 3> formulaFlags{};
};

/// Reads the cond_layout::kRuleSize bytes of fixed fields.
CfRuleRecord DecodeCfRuleFields(FieldCursor& fields);

/// Takes the record's formulas. None for a type that is not known. A colour scale, a data bar and
/// an icon set come with their defaults: the records that follow describe them.
std::optional<KCondFmtRule::Kind> MapCfRuleType(CfRuleRecord& record);

}  // namespace xlsb
