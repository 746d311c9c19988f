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
    /// Among the rules of the format that its block names.
    size_t rule;
    RuleForm form;
    std::optional<GUID> id;
  };

  struct Block {
    /// The host's index of the format, which a block written later takes again, since the host
    /// makes a copy of it on each request.
    size_t format;
    RangeList ranges;
    std::vector<SavedRule> rules{};
    bool ofPivotTable = false;
    std::optional<u32> ofPivotTableAsRead{};
    std::optional<u32> headerFlagsAsRead{};
    std::optional<u32> rangeFlagsAsRead{};
  };

  void WriteGroup(size_t index, const ConditionalFormat& group);
  void WriteStandardBlock(const Block& block, const ConditionalFormat& group) const;
  void WriteExtendedBlock(const Block& block) const;
  void WriteRules(const Block& block, const ConditionalFormat& group) const;

  /// Returns the id under which the rule is saved.
  GUID AddExtRule(Block& block, const KCondFmtRule& rule, size_t index, RuleForm form);

  /// The rule's own id, unless it has none or another rule of the sheet has taken it.
  GUID NewRuleGuid(const KCondFmtRule& rule);

  const SheetTarget& target_;
  std::vector<Block> extendedBlocks_;
  std::set<GUID> takenIds_;
};

}  // namespace xlsb
