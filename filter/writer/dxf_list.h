#pragma once

#include <functional>
#include <map>
#include <unordered_map>

#include "sdk/styles.h"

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

  /// A damaged record of the main list stands for an empty format at its place, and one of the
  /// extended list for an empty format of no place.
  KDxfList(const DxfListAsRead& listed, bool extended, Encoder encode);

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

  size_t Size() const { return listed_.Size() + added_.size(); }

  /// The one at that index, decoded anew for one that the book listed.
  KDxfRecord Record(size_t index) const;

 private:
  using KDxfPool = std::map<Dxf, u32>;

  Dxf Listed(u32 place) const;
  std::optional<u32> ListedPlace(const Dxf& format) const;
  u32 ClaimOrAdd(DxfKind kind, const Dxf& format);

  /// The book's own, which a long list holds in a small part of what they take decoded.
  const DxfListAsRead& listed_;
  bool extended_;
  std::vector<KDxfRecord> added_;
  Encoder encode_;
  /// The listed records that formats made here can take, the places of those kept as read in the
  /// order of their bodies, and of equal ones in their own; filled when a format made here first
  /// asks. Each takes the first of its equal ones, so those taken are the first of each run, of
  /// which `claimed_` counts them by where it starts.
  std::optional<std::vector<u32>> claimable_;
  std::unordered_map<size_t, u32> claimed_;
  KDxfPool pool_;
};

}  // namespace xlsb
