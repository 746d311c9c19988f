#pragma once

#include <set>

#include "filter/writer/sheet/cond_rule_writer.h"

namespace xlsb {

/// Writes a sheet's conditional formats in two steps: the standard blocks, and near the end of the
/// sheet whatever those could not hold.
class KCondFmtWriter {
 public:
  explicit KCondFmtWriter(const SheetTarget& target) : target_(target) {}

  /// Ranges are cut to the grid.
  void Write();
  void WriteExtensions() const;

 private:
  struct SavedRule {
    const KCondFmtRule& rule;
    RuleForm form;
    std::optional<GUID> id;
  };

  struct Block {
    RangeList ranges;
    std::vector<SavedRule> rules{};
    bool ofPivotTable = false;
    std::optional<u32> ofPivotTableAsRead{};
    std::optional<u32> headerFlagsAsRead{};
    std::optional<u32> rangeFlagsAsRead{};
  };

  void WriteGroup(const ConditionalFormat& group);
  void WriteStandardBlock(const Block& block) const;
  void WriteExtendedBlock(const Block& block) const;
  void WriteRules(const Block& block) const;

  /// Returns the id under which the rule is saved.
  GUID AddExtRule(Block& block, const KCondFmtRule& rule, RuleForm form);

  /// The rule's own id, unless it has none or another rule of the sheet has taken it.
  GUID NewRuleGuid(const KCondFmtRule& rule);

  const SheetTarget& target_;
  std::vector<Block> extendedBlocks_;
  std::set<GUID> takenIds_;
};

}  // namespace xlsb
