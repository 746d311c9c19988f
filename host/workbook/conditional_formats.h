// A sheet's conditional formats.
#pragma once

#include <deque>

#include "host/formula/formula_pool.h"
#include "sdk/conditional_formats.h"

namespace host {

/// Each format is held with its formulas emptied and their tokens in a pool, since a token takes
/// many times the room of its bytes in a file.
class ConditionalFormats final : public IConditionalFormats {
 public:
  size_t Count() const override { return held_.size(); }
  ConditionalFormat At(size_t index) const override;
  void Add(ConditionalFormat format) override;
  void Replace(size_t index, ConditionalFormat format) override;

 private:
  static constexpr FormulaPool::Id kEmpty = UINT32_MAX;

  struct Held {
    ConditionalFormat format;
    /// In formulaIds_: the first of the format's formulas, in the order that ForEachFormula takes.
    size_t firstFormula = 0;
  };

  size_t Checked(size_t index) const;
  Held Packed(ConditionalFormat format);

  std::deque<Held> held_;
  FormulaPool formulas_;
  /// kEmpty for a formula without tokens. A format that is replaced leaves its own in place.
  std::vector<FormulaPool::Id> formulaIds_;
};

}  // namespace host
