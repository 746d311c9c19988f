#pragma once

#include <functional>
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

/// Differential formats that the styles part will hold: first those that the book listed, in
/// their order, then those that a save adds. Each operation returns the index by which a record
/// refers to the format.
class KDxfList {
 public:
  /// The body of the record that a format made here gets, from its flags on.
  using Encoder = std::function<std::vector<u8>(DxfKind, const Dxf&)>;

  KDxfList(std::span<const Dxf> listed, Encoder encode);

  /// For a conditional-format rule. Equal formats share an index.
  u32 AddDxf(const Dxf& format);

  /// A format that still equals the one listed at its place keeps that index; one made here takes
  /// that of the first listed record of the same bytes that nothing made here took yet. Any other
  /// gets a new index.
  u32 Append(DxfKind kind, const Dxf& format);

  /// For a filter or a sort by colour. A solid fill's colour is its foreground.
  u32 AppendFill(const XlsbFill& fill);

  /// For a sort by font colour.
  u32 AppendFontColor(const XlsbColor& color);

  std::span<const KDxfRecord> Records() const { return records_; }

 private:
  using KDxfPool = std::map<Dxf, u32>;

  std::optional<u32> ListedPlace(const Dxf& format) const;
  u32 ClaimOrAdd(DxfKind kind, const Dxf& format);

  std::vector<KDxfRecord> records_;
  size_t listedCount_ = 0;
  Encoder encode_;
  /// The listed records that formats made here can still take, by their bodies.
  std::multimap<std::vector<u8>, u32> unclaimed_;
  KDxfPool pool_;
};

}  // namespace xlsb
