#pragma once

#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <variant>

#include "platform/intern_table.h"
#include "sdk/styles.h"

namespace host {

class Book;

class Styles final : public IStyles {
 public:
  explicit Styles(const Book& book);

  u32 FontCount() const override { return fonts_.Size(); }
  const XlsbFont& Font(FontId id) const override;
  std::optional<FontId> FindFont(const XlsbFont& font) const override { return fonts_.Find(font); }
  FontId AddFont(const XlsbFont& font) override;
  FontId AddFontCopy(const XlsbFont& font) override;
  void SetDefaultFont(const XlsbFont& font) override;
  WStrView SchemeFontName(FontScheme scheme) const override;

  bool FontsAreKnown() const override { return fontsAreKnown_; }
  void SetFontsAreKnown(bool known) override { fontsAreKnown_ = known; }

  u32 NumberFormatCount() const override { return numberFormats_.Size(); }
  const WStr& NumberFormat(u32 index) const override;
  void AddNumberFormat(WStrView text, std::optional<u32> fileId) override;
  bool IsOwnNumberFormat(WStrView text) const override;
  std::optional<u32> FileIdOfNumberFormat(WStrView text) const override;
  WStrView BuiltInNumberFormat(u32 id) const override;
  void SetBuiltInNumberFormat(u32 id, WStrView text) override { builtInNumberFormats_[id] = text; }

  u32 CellFormatCount() const override { return cellFormats_.Size(); }
  const StyledFormat& CellFormat(FormatId id) const override;
  FormatId AddCellFormat(const StyledFormat& format) override;
  void SetDefaultCellFormat(const StyledFormat& format) override;

  std::span<const XlsbFill> ListedFills() const override { return listedFills_; }
  void SetListedFills(std::vector<XlsbFill> fills) override { listedFills_ = std::move(fills); }

  const DxfListAsRead& ListedDxfs() const override { return listedDxfs_; }
  const DxfListAsRead& ListedExtendedDxfs() const override { return listedExtendedDxfs_; }
  void SetListedDxfs(DxfListAsRead formats, DxfListAsRead extended) override {
    listedDxfs_ = std::move(formats);
    listedExtendedDxfs_ = std::move(extended);
  }

  u32 StyleCount() const override { return static_cast<u32>(styles_.size()); }
  const CellStyle& Style(StyleId id) const override;
  StyleId AddStyle(const CellStyle& style) override;
  std::span<const StyleId> StyleOrder() const override { return styleOrder_; }
  void SetStyleOrder(std::vector<StyleId> order) override { styleOrder_ = std::move(order); }

  const Palette& GetPalette() const override { return palette_; }
  void SetPalette(const Palette& palette) override { palette_ = palette; }
  std::span<const RecentColor> RecentColors() const override { return recentColors_; }
  void AddRecentColor(RecentColor color) override { recentColors_.push_back(std::move(color)); }
  u32 ColorToRgb(const XlsbColor& color, ColorRole role) const override;

 private:
  /// What tells a style from all others; a custom one's name is in upper case.
  using StyleKey = std::variant<BuiltInStyle, WStr>;

  static StyleKey KeyOf(const CellStyle& style);
  static size_t HashOf(const StyleKey& key);

  void AddPartsOf(const XlsbCellFormat& format);
  void Admit(const StyledFormat& format);
  u32 UntintedRgb(const XlsbColor& color, ColorRole role) const;

  const Book& book_;
  InternTable<XlsbFont> fonts_;
  std::map<FontScheme, WStr> schemeFontNames_;
  bool fontsAreKnown_ = false;
  InternTable<WStr> numberFormats_;
  std::map<WStr, std::optional<u32>, std::less<>> ownNumberFormats_;
  std::map<u32, WStr> builtInNumberFormats_;
  InternTable<StyledFormat> cellFormats_;
  std::vector<XlsbFill> listedFills_;
  DxfListAsRead listedDxfs_;
  DxfListAsRead listedExtendedDxfs_;
  std::deque<CellStyle> styles_;
  /// The styles that are not hidden, by the hash of their keys: a part may hold hundreds of
  /// thousands of styles, and each style holds what makes its key.
  std::unordered_multimap<size_t, StyleId> styleIds_;
  std::vector<StyleId> styleOrder_;
  Palette palette_ = kDefaultPalette;
  std::vector<RecentColor> recentColors_;
};

}  // namespace host
