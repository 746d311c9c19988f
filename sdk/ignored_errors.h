// Where the user has turned off the host's warnings about doubtful cells.
#pragma once

#include <optional>

#include "sdk/range.h"
#include "sdk/service.h"

enum class ErrorCheck : u8 {
  FormulaError = 1,
  TwoDigitYear = 2,
  NumberAsText = 3,
  InconsistentFormula = 4,
  OmittedCells = 5,
  UnlockedFormula = 6,
  EmptyCellReference = 7,
  InvalidData = 8,
  CalculatedColumn = 10,
};

struct IgnoredErrorSet {
  std::vector<ErrorCheck> checks;
  RangeList ranges;
  /// Of a set from a file; the bits that no check stands for are saved as they were.
  std::optional<u32> flagsAsRead{};
  /// Of a set from an extended record, the flags of its header, whose bits that say nothing of its
  /// ranges a save gives back.
  std::optional<u32> headerFlagsAsRead{};
  /// The flags of its header's list of ranges, which say how they follow the edits of others; saved
  /// as read.
  std::optional<u32> rangeFlagsAsRead{};
};

class IIgnoredErrors : public Service<SheetService::IgnoredErrors> {
 public:
  /// In the order of adding; valid until one is added.
  virtual std::span<const IgnoredErrorSet> All() const = 0;
  virtual void Add(IgnoredErrorSet set) = 0;
};
