#pragma once

#include <optional>
#include <unordered_map>

#include "filter/core/biff12/field_cursor.h"
#include "sdk/styles.h"
#include "sdk/table_styles.h"

class IBook;
class IStyles;

namespace xlsb {

/// What the indexes of the styles part mean in the host. The styles reader fills it, and the
/// readers of later parts ask it; every index may come straight from the file.
class KImportedStyles {
 public:
  struct Xf {
    FormatId format = kNoFormat;
    std::optional<FontId> font;
    bool quotePrefix = false;
  };

  explicit KImportedStyles(IBook& book);

  /// For an index that is no XF's: kNoFormat, no font and no prefix.
  const Xf& CellXf(u32 index) const { return index < xfs_.size() ? xfs_[index] : kMissingXf; }

  std::optional<FontId> Font(u32 index) const {
    return index < fonts_.size() ? std::optional(fonts_[index]) : std::nullopt;
  }

  /// The host's id of InitDefaultFont, for a run of text that is left without a font.
  FontId FallbackFont();

  /// Empty for an id that is not known.
  WStrView GetNumberFormatText(u32 id) const;

  /// Null for an index that is not in the list, and for a damaged extended format.
  const Dxf* FindDxf(u32 index) const;
  const Dxf* FindExtendedDxf(u32 index) const;

  /// Decodes the body of BrtTableStyleClient. A name that the book lacks gives kNoTableStyle.
  TableStyleInfo ApplyTableStyleInfo(FieldCursor fields, bool pivot) const;

  // Each takes the next index of its list.
  void AddCellXf(const Xf& xf) { xfs_.push_back(xf); }
  void AddFont(FontId font) { fonts_.push_back(font); }
  /// From the flags word on.
  void AddDxf(ByteView record);
  void AddExtendedDxf(ByteView record);

  /// Hands both lists of differential formats to the book, which keeps them from then on.
  void ListDxfsIn(IStyles& styles);

  /// Takes the place of a built-in format of that id.
  void SetNumberFormat(u32 id, WStr text) { numberFormats_[id] = std::move(text); }

 private:
  static const Xf kMissingXf;

  IBook& book_;
  std::vector<Xf> xfs_;
  std::vector<FontId> fonts_;
  std::optional<FontId> fallbackFont_;
  std::unordered_map<u32, WStr> numberFormats_;
  const DxfListAsRead& Listed(bool extended) const;
  const Dxf* Find(u32 index, bool extended) const;

  // A part may list hundreds of thousands, so they wait as their records, and only those that
  // something names are decoded, once.
  DxfListAsRead dxfs_;
  DxfListAsRead extendedDxfs_;
  bool dxfsListed_ = false;
  mutable std::unordered_map<u32, std::optional<Dxf>> decodedDxfs_;
  mutable std::unordered_map<u32, std::optional<Dxf>> decodedExtendedDxfs_;
};

}  // namespace xlsb
