#pragma once

#include "filter/writer/sheet/cond_rule_writer.h"

namespace xlsb {

/// Writes a sheet's conditional formats in two steps: the standard blocks, and near the end of the
/// sheet whatever those could not hold.
class KCondFmtWriter {
 public:
  explicit KCondFmtWriter(const SheetTarget& target) : target_(target) {}

  /// Throws E_INVALIDARG for a range off the grid.
  void Write();
  void WriteExtensions() const;

 private:
  struct ExtRule {
    const RangeList& ranges;
    const KCondFmtRule& rule;
    RuleForm form;
    GUID id;
  };

  void WriteGroup(const ConditionalFormat& group);

  /// Returns the rule's new id.
  GUID AddExtRule(const ConditionalFormat& group, const KCondFmtRule& rule, RuleForm form);

  const SheetTarget& target_;
  std::vector<ExtRule> extRules_;
};

}  // namespace xlsb
