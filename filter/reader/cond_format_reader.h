#pragma once

#include <map>
#include <set>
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
  bool atBlockStart_ = true;
  std::set<u32> earlier_;
  std::set<u32> current_;
};

/// Reads a sheet's conditional formats. The extended records near the end of the sheet may add to
/// any earlier rule, so the host gets them all at the end.
class KCondFormatReader {
 public:
  explicit KCondFormatReader(const SheetSource& source) : source_(source) {}

  bool Offer();
  void HandOver();

 private:
  struct RulePlace {
    size_t block;
    size_t rule;
  };

  void OnBrtBeginConditionalFormatting(FieldCursor fields);
  void OnBrtBeginConditionalFormatting14(FieldCursor fields);
  void OnEndConditionalFormatting(FieldCursor);
  void BeginBlock(RangeList ranges);

  void OnBrtBeginCFRule(FieldCursor fields);
  void OnBrtBeginCFRule14(FieldCursor fields);
  void OnBrtCFRuleExt(FieldCursor fields);
  void OnEndCFRule(FieldCursor = {});
  void ReadRuleFormulas(std::span<FieldCursor> formulas, CfRuleRecord& record);
  void BeginCfRule(CfRuleRecord& record, const Dxf* format);
  std::shared_ptr<const Dxf> SharedFormat(const Dxf& format);
  void EnterRule(RulePlace place, bool standsAlone);
  KCondFmtRule& RuleAt(RulePlace place) { return blocks_[place.block].rules[place.rule]; }

  /// Brings the rules of one range together again, where the file had to store them apart.
  void JoinExtendedBlocks();

  const SheetSource& source_;
  KXlsbFormulaDecoder decoder_{source_.context};
  KRulePriorities priorities_;

  std::vector<ConditionalFormat> blocks_;
  /// Each format of the styles that a rule uses, once for all the rules that use it.
  std::unordered_map<const Dxf*, std::shared_ptr<const Dxf>> sharedFormats_;
  bool inBlock_ = false;
  std::map<GUID, RulePlace> rulesById_;

  /// From an extended block to the block of a rule that it adds to.
  std::map<size_t, size_t> extendedBlocks_;

  // Inside a rule that is kept.
  std::optional<RulePlace> rule_;
  std::optional<KCondGraphicsReader> graphics_;
};

}  // namespace xlsb
