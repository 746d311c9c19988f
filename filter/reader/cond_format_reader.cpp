/*
 * Turns conditional formatting records into blocks of rules and hands each block to the host when
 * it ends. A begin record opens a block; a rule record appends to it or, when its id is known,
 * adds to the earlier rule; and a graphics reader made for each entered rule takes the records
 * nested in that rule. A block that the host already has is changed through a single working copy,
 * which is put back before another is fetched or a block ends. HandOver must come last, to flush
 * whatever is still open.
 */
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

// The table's size is a power of two, so the mask keeps the slot inside it: with 16 slots,
// priority 1 falls in slot 9 and priority 2 in slot 2. The table must not be empty here, which
// both callers see to first.
size_t KRulePriorities::Taken::SlotOf(u32 priority) const {
  // Fibonacci hashing spreads the runs of priorities that files hold.
  return static_cast<size_t>((u64{priority} * 0x9E3779B97F4A7C15u) >> 32) & (slots_.size() - 1);
}

bool KRulePriorities::Taken::Contains(u32 priority) const {
  if (slots_.empty()) return false;
  // Nothing is ever removed, so the first free slot proves that the priority is absent. At least
  // half of the slots are free, so the search ends.
  for (size_t slot = SlotOf(priority);; slot = (slot + 1) & (slots_.size() - 1)) {
    if (slots_[slot] == priority) return true;
    if (slots_[slot] == kFree) return false;
  }
}

void KRulePriorities::Taken::Insert(u32 priority) {
  if (Contains(priority)) return;
  // An empty table grows to 16 slots, and the ninth priority makes it 32.
  if (2 * (count_ + 1) > slots_.size()) {
    auto held =
        std::exchange(slots_, std::vector<u32>(std::max<size_t>(16, 2 * slots_.size()), kFree));
    count_ = 0;
    // Slots depend on the table's size, so each priority is placed anew. They fill at most a
    // quarter of the new table, so these inserts do not grow it again.
    for (const u32 taken : held) {
      if (taken != kFree) Insert(taken);
    }
  }
  size_t slot = SlotOf(priority);
  while (slots_[slot] != kFree) slot = (slot + 1) & (slots_.size() - 1);
  slots_[slot] = priority;
  ++count_;
  highest_ = std::max(highest_, priority);
}

u32 KRulePriorities::Assign(u32 wanted) {
  const bool firstOfBlock = std::exchange(atBlockStart_, false);
  if (firstOfBlock) {
    // The previous block's priorities count as earlier ones only from here, so rules of one block
    // are not tested against each other.
    for (const u32 priority : current_) earlier_.Insert(priority);
    current_.clear();
  }
  const bool taken = earlier_.Contains(wanted);
  // With 1, 2 and 3 taken, a block's first rule that wants 2 gets 4, and one that wants 7 keeps
  // it.
  const u32 priority = taken ? earlier_.Highest() + 1 : wanted;
  if (firstOfBlock || !taken) current_.push_back(priority);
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
  // The graphics reader exists only inside an entered rule, and sees just the records that the
  // handlers above decline.
  return kHandlers.Dispatch(*this, source_.records) || (graphics_ && graphics_->Offer());
}

// Also closes a last block whose end record never came.
void KCondFormatReader::HandOver() { OnEndConditionalFormatting(); }

IConditionalFormats& KCondFormatReader::Formats() const {
  return source_.sheet.Get<IConditionalFormats>();
}

void KCondFormatReader::OnBrtBeginConditionalFormatting(FieldCursor fields) {
  fields.Skip(sizeof(u32));  // the number of rules
  const auto ofPivotTable = fields.U32();
  BeginBlock(fields.ValidRanges());
  // Without valid ranges no block is open, and the rules that follow are skipped.
  if (!block_) return;
  block_->ofPivotTable = ofPivotTable != 0;
  block_->ofPivotTableAsRead = ofPivotTable;
}

void KCondFormatReader::OnBrtBeginConditionalFormatting14(FieldCursor fields) {
  auto header = ReadFrtHeader(fields);
  if (!header) return;
  BeginBlock(std::move(header->ranges));
  if (!block_) return;
  fields.Skip(sizeof(u32));  // the number of rules
  block_->headerFlagsAsRead = header->flags;
  block_->rangeFlagsAsRead = header->rangeFlags;
  if (fields.Left() >= sizeof(u32)) block_->extendedOfPivotTableAsRead = fields.U32();
}

void KCondFormatReader::OnEndConditionalFormatting(FieldCursor) {
  // Must precede the join, which reads the host's block: a working copy still out would be missing
  // from it, and would overwrite the join later.
  PutBack();
  if (!block_) return;
  if (extends_) JoinTo(*extends_);
  // A block that its file left without rules is dropped, and the next takes its index.
  if (!block_->rules.empty()) Formats().Add(std::move(*block_));
  block_.reset();
  extends_.reset();
  blockIds_.clear();
}

void KCondFormatReader::JoinTo(size_t standard) {
  auto joined = Formats().At(standard);
  // With other ranges the block keeps its rules, and the caller adds it as one of its own.
  if (joined.ranges != block_->ranges) return;
  const size_t offset = joined.rules.size();
  std::ranges::move(block_->rules, std::back_inserter(joined.rules));
  // Leaves the block empty, so that the caller drops it.
  block_->rules.clear();
  if (!joined.headerFlagsAsRead) {
    joined.headerFlagsAsRead = block_->headerFlagsAsRead;
    joined.rangeFlagsAsRead = block_->rangeFlagsAsRead;
    joined.extendedOfPivotTableAsRead = block_->extendedOfPivotTableAsRead;
  }
  Formats().Replace(standard, std::move(joined));
  for (const auto& id : blockIds_) {
    auto& place = rulesById_.at(id);
    // The ids follow the moved rules: when the standard block had 3 rules, rule 1 of this one
    // becomes its rule 4.
    place = {standard, offset + place.rule};
  }
}

void KCondFormatReader::BeginBlock(RangeList ranges) {
  // A begin record also ends a block that had no end record.
  OnEndConditionalFormatting();
  priorities_.BeginBlock();
  if (ranges.empty()) return;
  block_.emplace(ConditionalFormat{std::move(ranges)});
  // The ids in this block need its place before the host has it. Blocks are added only as they
  // end, so the count stays right until then.
  blockIndex_ = Formats().Count();
}

void KCondFormatReader::OnBrtBeginCFRule(FieldCursor fields) {
  OnEndCFRule();
  source_.context.ThrowIfCancelled();
  if (!block_ || fields.Left() < cond_layout::kRuleSize) return;
  auto record = DecodeCfRuleFields(fields);
  record.text = fields.ReadXLNullableWideString();
  for (size_t i = 0; i < record.formulas.size(); ++i) {
    // A size of zero marks an absent formula, whose place stays empty: with sizes 0, 12 and 0,
    // only the second place is filled.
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
  if (!block_ || !header || fields.Left() < cond_layout::kRuleSize) return;
  auto record = DecodeCfRuleFields(fields);
  record.extendedReserved = fields.U32();
  const auto id = fields.Guid();
  // A known id makes this record an addition to that earlier rule. Only the extended fields are
  // set here; the record's own text, formulas and format are not read, and the nested graphics
  // records go to that rule.
  if (const auto known = rulesById_.find(id); known != rulesById_.end()) {
    // The first rule met in another block decides which block this one may join.
    if (!extends_ && known->second.block != blockIndex_) extends_ = known->second.block;
    auto& rule = RuleAt(known->second);
    if (rule.Is<KCondFmtDataBar>()) rule.id = id;
    rule.extendedReservedAsRead = record.extendedReserved;
    rule.headerFlagsAsRead = header->flags;
    rule.idWordAsRead = fields.U32();
    // A record with a negative priority only adds to the rule, which tells the graphics reader not
    // to expect a fill color.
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
  // A dropped rule is not entered, so its id record and its graphics are ignored too. The check
  // also makes the cast to unsigned below lossless.
  if (!kind || record.priority < 0) return;
  auto& rules = block_->rules;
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
  // Flag words are kept only for an extended rule, and only when one differs from the usual word.
  if (record.id && std::ranges::any_of(record.formulaFlags, [](u32 word) {
        return word != frt_header::kFormulaFlags;
      })) {
    rules.back().formulaFlagsAsRead = record.formulaFlags;
  }
  EnterRule({blockIndex_, rules.size() - 1}, true);
}

std::shared_ptr<const Dxf> KCondFormatReader::SharedFormat(const Dxf& format) {
  // The key is the format's address, so the styles must not move their formats while this reader
  // lives.
  auto& shared = sharedFormats_[&format];
  if (!shared) shared = std::make_shared<const Dxf>(format);
  return shared;
}

KCondFmtRule& KCondFormatReader::RuleAt(RulePlace place) {
  // The index alone does not tell, since it outlasts its block. The reference returned holds until
  // the block gains a rule or ends, or the working copy is put back.
  if (place.block == blockIndex_ && block_) return block_->rules.at(place.rule);
  if (!revisited_ || revisited_->index != place.block) {
    PutBack();
    revisited_ = {place.block, Formats().At(place.block)};
  }
  return revisited_->block.rules.at(place.rule);
}

void KCondFormatReader::EnterRule(RulePlace place, bool standsAlone) {
  // The rule's block must already be open or taken back. Fetching another one in RuleAt would go
  // through PutBack, which clears the rule just set. One caller has called RuleAt for the same
  // place, and the other enters a rule of the open block.
  rule_ = place;
  graphics_.emplace(source_, decoder_, RuleAt(place), standsAlone);
}

void KCondFormatReader::OnBrtCFRuleExt(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  const auto id = fields.Guid();
  // The first rule to give an id keeps it; a repeated id or one cut short is ignored.
  if (!rule_ || fields.Overran() || !rulesById_.emplace(id, *rule_).second) return;
  // Only ids of the open block may still move in a join. A rule in a block taken back already has
  // its final place.
  if (rule_->block == blockIndex_) blockIds_.push_back(id);
}

void KCondFormatReader::OnEndCFRule(FieldCursor) {
  rule_.reset();
  graphics_.reset();
}

void KCondFormatReader::PutBack() {
  // The rule's graphics reader works on the copy that is moved away below, so it must end first.
  OnEndCFRule();
  if (!revisited_) return;
  Formats().Replace(revisited_->index, std::move(revisited_->block));
  revisited_.reset();
}

}  // namespace xlsb
