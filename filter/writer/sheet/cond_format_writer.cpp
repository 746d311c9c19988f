/*
 * Sorts the rules of each conditional format into standard records and extended ones, written at
 * different times. Write puts out the standard blocks at once and queues the others in
 * extendedBlocks_, which WriteExtensions empties into one future block without clearing it.
 * WriteExtensions must therefore run after Write on the same object. The queue holds indices and
 * not rules, so the sheet's formats must not change in between.
 */
#include "filter/writer/sheet/cond_format_writer.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/ranges.h"
#include "filter/writer/sheet/cond_rule_fields.h"
#include "filter/writer/sheet/sheet_target.h"
#include "filter/writer/writer_env.h"

namespace xlsb {

void KCondFmtWriter::Write() {
  const auto& formats = target_.sheet.Get<IConditionalFormats>();
  for (size_t i = 0; i < formats.Count(); ++i) {
    target_.env.ThrowIfCancelled();
    WriteGroup(i, formats.At(i));
  }
}

void KCondFmtWriter::WriteGroup(size_t index, const ConditionalFormat& group) {
  Block standard{.format = index,
                 .ranges = NormalizeRanges(group.ranges),
                 .ofPivotTable = group.ofPivotTable,
                 .ofPivotTableAsRead = group.ofPivotTableAsRead};
  // Nothing of the format is written, in either form, if no range is left.
  if (standard.ranges.empty()) return;
  Block extended{.format = index,
                 .ranges = standard.ranges,
                 .ofPivotTableAsRead = group.extendedOfPivotTableAsRead,
                 .headerFlagsAsRead = group.headerFlagsAsRead,
                 .rangeFlagsAsRead = group.rangeFlagsAsRead};
  for (size_t i = 0; i < group.rules.size(); ++i) {
    const auto& rule = group.rules[i];
    // This is asked before the data bar test, so a data bar that needs the extended form goes
    // there alone. Given a simple rule 0, an ordinary data bar 1 and a rule 2 that needs the
    // extended form, the standard block gets 0 and 1 and the extended one 1 and 2. Both parts of
    // the data bar carry the same id, which joins them.
    if (NeedsExtendedRule(rule)) {
      AddExtRule(extended, rule, i, RuleForm::Extended);
    } else if (rule.Is<KCondFmtDataBar>()) {
      const auto id = AddExtRule(extended, rule, i, RuleForm::Extension);
      standard.rules.push_back({i, RuleForm::Standard, id});
    } else {
      standard.rules.push_back({i, RuleForm::Standard, std::nullopt});
    }
  }
  // The begin record states the number of rules, so the block is written only after the loop has
  // sorted them all.
  if (!standard.rules.empty()) WriteStandardBlock(standard, group);
  if (!extended.rules.empty()) extendedBlocks_.push_back(std::move(extended));
}

GUID KCondFmtWriter::AddExtRule(Block& block, const KCondFmtRule& rule, size_t index,
                                RuleForm form) {
  const auto id = NewRuleGuid(rule);
  block.rules.push_back({index, form, id});
  return id;
}

GUID KCondFmtWriter::NewRuleGuid(const KCondFmtRule& rule) {
  // Of two rules with the same id the first keeps it, since the second insert fails and that rule
  // gets a new one.
  return rule.id && takenIds_.insert(*rule.id).second ? *rule.id : NewGuid();
}

void KCondFmtWriter::WriteExtensions() const {
  if (extendedBlocks_.empty()) return;
  auto& out = target_.out;
  WriteFutureBlock(out, frt_product::kExcel2010, [&] {
    out.WriteEmptyRecord(BrtBeginConditionalFormattings);
    for (const auto& block : extendedBlocks_) WriteExtendedBlock(block);
    out.WriteEmptyRecord(BrtEndConditionalFormattings);
  });
}

void KCondFmtWriter::WriteStandardBlock(const Block& block, const ConditionalFormat& group) const {
  auto& out = target_.out;
  out.BeginRecord(BrtBeginConditionalFormatting)
      .U32(block.rules.size())
      .U32(KeepSpelling(block.ofPivotTableAsRead, block.ofPivotTable));
  out.Ranges(block.ranges).EndRecord();
  WriteRules(block, group);
  out.WriteEmptyRecord(BrtEndConditionalFormatting);
}

void KCondFmtWriter::WriteExtendedBlock(const Block& block) const {
  auto& out = target_.out;
  // The ranges travel in the header here, ahead of the rule count, while the standard record has
  // them at its end.
  WriteFrtHeader(out.BeginRecord(BrtBeginConditionalFormatting14), block.ranges, {},
                 block.headerFlagsAsRead, block.rangeFlagsAsRead);
  out.U32(block.rules.size())
      .U32(block.ofPivotTableAsRead.value_or(block.ofPivotTable))
      .EndRecord();
  // The format is fetched again by its index, and the result lives until WriteRules returns.
  WriteRules(block, target_.sheet.Get<IConditionalFormats>().At(block.format));
  out.WriteEmptyRecord(BrtEndConditionalFormatting14);
}

void KCondFmtWriter::WriteRules(const Block& block, const ConditionalFormat& group) const {
  for (const auto& [rule, form, id] : block.rules) {
    // `rule` is an index into the rules of the group, so the group must be the format from which
    // the block was made.
    KCondRuleWriter(target_, form).WriteRule(group.rules[rule], id);
  }
}

}  // namespace xlsb
