// Small charts inside cells. Those of a group look alike.
#pragma once

#include <optional>

#include "sdk/format.h"
#include "sdk/service.h"
#include "sdk/token.h"

enum class SparklineType : u8 { Line = 1, Column = 2, WinLoss = 3 };
enum class SparklineEmptyCells : u8 { Gap = 0, Zero = 1, Connected = 2 };
enum class SparklineScaling : u8 { Group = 1, Individual = 2, Manual = 3 };

/// An end of the vertical axis.
struct SparklineBound {
  SparklineScaling scaling = SparklineScaling::Individual;
  /// Saved also while the scaling is another, as a file may keep it then.
  double manualValue = 0;
};

/// A kind of point that can stand out.
struct SparklinePoints {
  bool shown = false;
  XlsbColor color;
};

struct Sparkline {
  CellAddress cell;

  /// A reference; may be empty.
  TokenVector data;

  /// The flags of its record's header, whose bits that say nothing of its cell and data a save
  /// gives back.
  std::optional<u32> headerFlagsAsRead{};
  /// The flags of the header's list of its cell, which say how it follows the edits of others;
  /// saved as read.
  std::optional<u32> rangeFlagsAsRead{};
  /// The word in front of the data's formula, where it is not the one that writers usually give.
  /// Saved as read.
  std::optional<u32> formulaFlagsAsRead{};
};

struct SparklineGroup {
  SparklineType type = SparklineType::Line;
  XlsbColor seriesColor;

  /// In points.
  double lineWeight = 0.75;
  SparklineEmptyCells emptyCells = SparklineEmptyCells::Zero;
  bool showHiddenCells = false;

  SparklinePoints markers;
  SparklinePoints high;
  SparklinePoints low;
  SparklinePoints first;
  SparklinePoints last;
  SparklinePoints negative;

  bool showAxis = false;
  bool rightToLeft = false;
  XlsbColor axisColor;
  SparklineBound maximum;
  SparklineBound minimum;

  /// The points are spaced by the dates that `dateRange` refers to.
  bool dateAxis = false;
  TokenVector dateRange;

  std::vector<Sparkline> sparklines;

  /// The flags of its record's header, whose bits that say nothing of the date range a save gives
  /// back.
  std::optional<u32> headerFlagsAsRead{};
  /// The word in front of the date range's formula, where it is not the one that writers usually
  /// give. Saved as read.
  std::optional<u32> formulaFlagsAsRead{};
};

class ISparklineGroups : public Service<SheetService::Sparklines> {
 public:
  /// In the order of adding; valid until one is added.
  virtual std::span<const SparklineGroup> All() const = 0;
  virtual void Add(SparklineGroup group) = 0;
};
