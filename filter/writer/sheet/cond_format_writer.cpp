#include "filter/writer/sheet/cond_format_writer.h"

#include "filter/core/biff12/frt_header.h"
#include "filter/writer/sheet/cond_rule_fields.h"
#include "filter/writer/sheet/sheet_target.h"
#include "filter/writer/writer_env.h"

namespace xlsb {
namespace {

constexpr bool kOfPivotTable = false;

}  // namespace

void KCondFmtWriter::Write() {
  if (target_.IsMacroSheet()) return;
  for (const auto& group : target_.sheet.Get<IConditionalFormats>().All()) {
    target_.env.ThrowIfCancelled();
    if (!std::ranges::all_of(group.ranges, &CellRange::IsValid)) Throw(E_INVALIDARG);
    WriteGroup(group);
  }
}

void KCondFmtWriter::WriteGroup(const ConditionalFormat& group) {
  struct StandardRule {
    const KCondFmtRule& rule;
    std::optional<GUID> id;
  };
  std::vector<StandardRule> standard;
  for (const auto& rule : group.rules) {
    if (NeedsExtendedRule(rule)) {
      AddExtRule(group, rule, RuleForm::Extended);
    } else if (std::holds_alternative<KCondFmtDataBar>(rule.kind)) {
      standard.push_back({rule, AddExtRule(group, rule, RuleForm::Extension)});
    } else {
      standard.push_back({rule, std::nullopt});
    }
  }
  if (standard.empty()) return;

  auto& out = target_.out;
  out.BeginRecord(BrtBeginConditionalFormatting).U32(standard.size()).U32(kOfPivotTable);
  out.Ranges(group.ranges).EndRecord();
  const KCondRuleWriter writer(target_, RuleForm::Standard);
  for (const auto& entry : standard) writer.WriteRule(entry.rule, entry.id);
  out.WriteEmptyRecord(BrtEndConditionalFormatting);
}

GUID KCondFmtWriter::AddExtRule(const ConditionalFormat& group, const KCondFmtRule& rule,
                                RuleForm form) {
  extRules_.push_back({group.ranges, rule, form, NewGuid()});
  return extRules_.back().id;
}

void KCondFmtWriter::WriteExtensions() const {
  if (extRules_.empty()) return;
  constexpr u32 kRulesInBlock = 1;
  auto& out = target_.out;
  WriteFutureBlock(out, frt_product::kExcel2010, [&] {
    out.WriteEmptyRecord(BrtBeginConditionalFormattings);
    for (const auto& entry : extRules_) {
      WriteFrtHeader(out.BeginRecord(BrtBeginConditionalFormatting14), entry.ranges);
      out.U32(kRulesInBlock).U32(kOfPivotTable).EndRecord();
      KCondRuleWriter(target_, entry.form).WriteRule(entry.rule, entry.id);
      out.WriteEmptyRecord(BrtEndConditionalFormatting14);
    }
    out.WriteEmptyRecord(BrtEndConditionalFormattings);
  });
}

}  // namespace xlsb
