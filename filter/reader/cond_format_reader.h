#pragma once

#include <map>
#include <unordered_map>

#include "filter/formula/decoder.h"
#include "filter/reader/cond_graphics_reader.h"

namespace xlsb {

struct CfRuleRecord;

/// Keeps a rule from taking a priority that a rule of an earlier block has.
class KRulePriorities {
 public:
  void BeginBlock() { atBlockStart_ = true; }
  u32 Assign(u32 wanted);

 private:
  /// A sheet may hold millions of rules, so the priorities of the earlier blocks take a slot of a
  /// table each, at most half of which is in use.
  class Taken {
   public:
    bool Contains(u32 priority) const;
    void Insert(u32 priority);
    u32 Highest() const { return highest_; }

   private:
    /// No rule takes it: priorities from a file lie below 2^31, and those given here count up
    /// from them one rule at a time.
    static constexpr u32 kFree = UINT32_MAX;

    size_t SlotOf(u32 priority) const;

    std::vector<u32> slots_;
    size_t count_ = 0;
    u32 highest_ = 0;
  };

  bool atBlockStart_ = true;
  Taken earlier_;
  /// Of the block being read.
  std::vector<u32> current_;
};

/// Reads a sheet's conditional formats, and hands each block to the host as it ends, so that
/// a sheet of many never has them all unpacked. The extended records near the end of the sheet
/// may add to any earlier rule: that rule's block is then taken back from the host and given again.
class KCondFormatReader {
 public:
  explicit KCondFormatReader(const SheetSource& source) : source_(source) {}

  bool Offer();
  void HandOver();

 private:
  /// The block is the host's index of it, which a block being read has before it is handed over.
  struct RulePlace {
    size_t block;
    size_t rule;
  };

  /// A block that the host has, taken back while an extended rule adds to one of its rules.
  struct Revisited {
    size_t index;
    ConditionalFormat block;
  };

  void OnBrtBeginConditionalFormatting(FieldCursor fields);
  void OnBrtBeginConditionalFormatting14(FieldCursor fields);
  void OnEndConditionalFormatting(FieldCursor = {});
  void BeginBlock(RangeList ranges);

  void OnBrtBeginCFRule(FieldCursor fields);
  void OnBrtBeginCFRule14(FieldCursor fields);
  void OnBrtCFRuleExt(FieldCursor fields);
  void OnEndCFRule(FieldCursor = {});
  /// Ends the rule, and gives the host back the block that it took back, which stays taken while
  /// the extended rules that follow add to the same block.
  void PutBack();
  void ReadRuleFormulas(std::span<FieldCursor> formulas, CfRuleRecord& record);
  void BeginCfRule(CfRuleRecord& record, const Dxf* format);
  std::shared_ptr<const Dxf> SharedFormat(const Dxf& format);
  void EnterRule(RulePlace place, bool standsAlone);
  KCondFmtRule& RuleAt(RulePlace place);

  /// Brings the rules of one range together again, where the file had to store them apart: those
  /// of an extended block go to the block of a rule that it adds to, when that has its ranges.
  void JoinTo(size_t standard);

  IConditionalFormats& Formats() const;

  const SheetSource& source_;
  KXlsbFormulaDecoder decoder_{source_.context};
  KRulePriorities priorities_;

  /// The block being read, and its index once the host has it.
  std::optional<ConditionalFormat> block_;
  size_t blockIndex_ = 0;
  /// Of an extended block: the first block of a rule that it adds to.
  std::optional<size_t> extends_;
  /// The ids that rules of this block gave, which follow its rules where they go.
  std::vector<GUID> blockIds_;
  std::optional<Revisited> revisited_;

  /// Each format of the styles that a rule uses, once for all the rules that use it.
  std::unordered_map<const Dxf*, std::shared_ptr<const Dxf>> sharedFormats_;
  std::map<GUID, RulePlace> rulesById_;

  // Inside a rule that is kept.
  std::optional<RulePlace> rule_;
  std::optional<KCondGraphicsReader> graphics_;
};

}  // namespace xlsb
