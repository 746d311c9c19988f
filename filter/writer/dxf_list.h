#pragma once

#include <map>

#include "sdk/format.h"

namespace xlsb {

/// In a record, in place of the index of a differential format.
inline constexpr u32 kNoDxf = 0xFFFFFFFF;

/// What a differential format serves, which decides the attributes that its record can hold.
enum class DxfKind {
  /// Font, number format, fill and borders, and the alignment and protection that a file gave.
  ConditionalFormat = 1,

  /// The pattern and both colours of the fill, whatever the mask.
  FillCondition = 2,

  /// The filter for text of automatic colour; the format is not looked at.
  AutomaticColorCondition = 3,

  /// Font, fill, alignment, and outer and inner borders.
  TableStyleElement = 4,

  /// Of a table column or a pivot area: all but inner borders.
  Complete = 5,
};

struct KDxfRecord {
  DxfKind kind;
  Dxf format;
};

/// Differential formats that the styles part will hold. Each operation returns the index by which
/// a record refers to the format.
class KDxfList {
 public:
  /// For a conditional-format rule. Equal formats share an index.
  u32 AddDxf(const Dxf& format);

  /// Always a new index.
  u32 Append(DxfKind kind, const Dxf& format);

  /// For a filter or a sort by colour. A solid fill's colour is its foreground.
  u32 AppendFill(const XlsbFill& fill);

  /// For a sort by font colour.
  u32 AppendFontColor(const XlsbColor& color);

  std::span<const KDxfRecord> Records() const { return records_; }

 private:
  using KDxfPool = std::map<Dxf, u32>;

  std::vector<KDxfRecord> records_;
  KDxfPool pool_;
};

}  // namespace xlsb
