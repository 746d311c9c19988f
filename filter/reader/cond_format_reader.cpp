#include "filter/reader/cond_format_reader.h"

#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "filter/reader/cond_rule_decoder.h"
#include "sdk/workbook.h"

namespace xlsb {

namespace {

/// A sheet may hold very many rules, so each keeps its formulas in no more room than they take,
/// rather than in the room that the decoder grew.
TokenVector FittedCopy(const TokenVector& tokens) { return {tokens.begin(), tokens.end()}; }

}  // namespace

u32 KRulePriorities::Assign(u32 wanted) {
  const bool firstOfBlock = std::exchange(atBlockStart_, false);
  if (firstOfBlock) {
    earlier_.merge(current_);
    current_.clear();
  }
  const bool taken = earlier_.contains(wanted);
  const u32 priority = taken ? *earlier_.rbegin() + 1 : wanted;
  if (firstOfBlock || !taken) current_.insert(priority);
  return priority;
}

bool KCondFormatReader::Offer() {
  using Self = KCondFormatReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginConditionalFormatting, &Self::OnBrtBeginConditionalFormatting},
      {BrtBeginConditionalFormatting14, &Self::OnBrtBeginConditionalFormatting14},
      {BrtEndConditionalFormatting, &Self::OnEndConditionalFormatting},
      {BrtEndConditionalFormatting14, &Self::OnEndConditionalFormatting},
      {BrtBeginCFRule, &Self::OnBrtBeginCFRule},
      {BrtBeginCFRule14, &Self::OnBrtBeginCFRule14},
      {BrtCFRuleExt, &Self::OnBrtCFRuleExt},
      {BrtEndCFRule, &Self::OnEndCFRule},
      {BrtEndCFRule14, &Self::OnEndCFRule},
  });
  return kHandlers.Dispatch(*this, source_.records) || (graphics_ && graphics_->Offer());
}

void KCondFormatReader::JoinExtendedBlocks() {
  for (const auto& [extended, standard] : extendedBlocks_) {
    if (blocks_[extended].ranges != blocks_[standard].ranges) continue;
    auto rules = std::exchange(blocks_[extended].rules, {});
    std::ranges::move(rules, std::back_inserter(blocks_[standard].rules));
    auto& joined = blocks_[standard];
    if (!joined.headerFlagsAsRead) {
      joined.headerFlagsAsRead = blocks_[extended].headerFlagsAsRead;
      joined.rangeFlagsAsRead = blocks_[extended].rangeFlagsAsRead;
      joined.extendedOfPivotTableAsRead = blocks_[extended].extendedOfPivotTableAsRead;
    }
  }
}

void KCondFormatReader::HandOver() {
  JoinExtendedBlocks();
  if (blocks_.empty()) return;
  source_.sheet.Get<IConditionalFormats>().AddAll(std::exchange(blocks_, {}));
}

void KCondFormatReader::OnBrtBeginConditionalFormatting(FieldCursor fields) {
  fields.Skip(sizeof(u32));  // the number of rules
  const auto ofPivotTable = fields.U32();
  BeginBlock(fields.ValidRanges());
  if (!inBlock_) return;
  blocks_.back().ofPivotTable = ofPivotTable != 0;
  blocks_.back().ofPivotTableAsRead = ofPivotTable;
}

void KCondFormatReader::OnBrtBeginConditionalFormatting14(FieldCursor fields) {
  auto header = ReadFrtHeader(fields);
  if (!header) return;
  BeginBlock(std::move(header->ranges));
  if (!inBlock_) return;
  fields.Skip(sizeof(u32));  // the number of rules
  auto& block = blocks_.back();
  block.headerFlagsAsRead = header->flags;
  block.rangeFlagsAsRead = header->rangeFlags;
  if (fields.Left() >= sizeof(u32)) block.extendedOfPivotTableAsRead = fields.U32();
}

void KCondFormatReader::OnEndConditionalFormatting(FieldCursor) { inBlock_ = false; }

void KCondFormatReader::BeginBlock(RangeList ranges) {
  OnEndCFRule();
  priorities_.BeginBlock();
  inBlock_ = !ranges.empty();
  if (inBlock_) blocks_.push_back({std::move(ranges)});
}

void KCondFormatReader::OnBrtBeginCFRule(FieldCursor fields) {
  OnEndCFRule();
  source_.context.ThrowIfCancelled();
  if (!inBlock_ || fields.Left() < cond_layout::kRuleSize) return;
  auto record = DecodeCfRuleFields(fields);
  record.text = fields.ReadXLNullableWideString();
  for (size_t i = 0; i < record.formulas.size(); ++i) {
    if (record.formulaSizes[i] == 0 || fields.AtEnd()) continue;
    auto& formula = decoder_.DecodeParsedFormula(fields, source_.sheet.Index(),
                                                 FormulaSource::ConditionalFormat);
    record.formulas[i] = FittedCopy(formula.tokens);
  }
  BeginCfRule(record, source_.context.Styles().FindDxf(record.format));
}

void KCondFormatReader::OnBrtBeginCFRule14(FieldCursor fields) {
  OnEndCFRule();
  source_.context.ThrowIfCancelled();
  auto header = ReadFrtHeader(fields);
  if (!inBlock_ || !header || fields.Left() < cond_layout::kRuleSize) return;
  auto record = DecodeCfRuleFields(fields);
  record.extendedReserved = fields.U32();
  const auto id = fields.Guid();
  if (const auto known = rulesById_.find(id); known != rulesById_.end()) {
    extendedBlocks_.emplace(blocks_.size() - 1, known->second.block);
    auto& rule = RuleAt(known->second);
    if (rule.Is<KCondFmtDataBar>()) rule.id = id;
    rule.extendedReservedAsRead = record.extendedReserved;
    rule.headerFlagsAsRead = header->flags;
    rule.idWordAsRead = fields.U32();
    return EnterRule(known->second, record.priority >= 0);
  }
  record.id = id;
  record.headerFlags = header->flags;
  record.idWord = fields.U32();
  record.text = fields.ReadXLNullableWideString();
  ReadRuleFormulas(header->formulas, record);
  std::ranges::copy_n(header->formulaFlags.begin(),
                      std::min(header->formulaFlags.size(), record.formulaFlags.size()),
                      record.formulaFlags.begin());
  BeginCfRule(record, source_.context.Styles().FindExtendedDxf(record.format));
}

void KCondFormatReader::ReadRuleFormulas(std::span<FieldCursor> formulas, CfRuleRecord& record) {
  for (size_t i = 0; i < std::min(formulas.size(), record.formulas.size()); ++i) {
    auto& formula = decoder_.DecodeFrtParsedFormula(formulas[i], source_.sheet.Index(),
                                                    FormulaSource::Validation);
    record.formulas[i] = FittedCopy(formula.tokens);
  }
}

void KCondFormatReader::BeginCfRule(CfRuleRecord& record, const Dxf* format) {
  auto kind = MapCfRuleType(record);
  if (!kind || record.priority < 0) return;
  auto& rules = blocks_.back().rules;
  rules.push_back({.kind = std::move(*kind),
                   .priority = priorities_.Assign(static_cast<u32>(record.priority)),
                   .stopIfTrue = cond_layout::kStopIfTrue.In(record.flags),
                   .id = record.id,
                   .preset = static_cast<u32>(record.ruleTemplate),
                   .formulaSizes = record.formulaSizes,
                   .thirdFormula = std::move(record.formulas[2]),
                   .reservedAsRead = record.reserved,
                   .extendedReservedAsRead = record.extendedReserved,
                   .headerFlagsAsRead = record.headerFlags,
                   .idWordAsRead = record.idWord,
                   .unusedParameterAsRead = record.parameter,
                   .flagsAsRead = record.flags});
  if (format) rules.back().format = SharedFormat(*format);
  if (record.id && std::ranges::any_of(record.formulaFlags, [](u32 word) {
        return word != frt_header::kFormulaFlags;
      })) {
    rules.back().formulaFlagsAsRead = record.formulaFlags;
  }
  EnterRule({blocks_.size() - 1, rules.size() - 1}, true);
}

std::shared_ptr<const Dxf> KCondFormatReader::SharedFormat(const Dxf& format) {
  auto& shared = sharedFormats_[&format];
  if (!shared) shared = std::make_shared<const Dxf>(format);
  return shared;
}

void KCondFormatReader::EnterRule(RulePlace place, bool standsAlone) {
  rule_ = place;
  graphics_.emplace(source_, decoder_, RuleAt(place), standsAlone);
}

void KCondFormatReader::OnBrtCFRuleExt(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  const auto id = fields.Guid();
  if (rule_ && !fields.Overran()) rulesById_.emplace(id, *rule_);
}

void KCondFormatReader::OnEndCFRule(FieldCursor) {
  rule_.reset();
  graphics_.reset();
}

}  // namespace xlsb
