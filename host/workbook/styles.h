#pragma once

#include <deque>
#include <map>
#include <variant>

#include "platform/intern_table.h"
#include "sdk/styles.h"

namespace host {

class Book;

class Styles final : public IStyles, private SharedCellFormat::Store {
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
  StyledFormat CellFormat(FormatId id) const override;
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
  static constexpr StyleId kNoStyleId = 0xFFFFFFFF;
  struct StyleSlot {
    u32 hash = 0;
    StyleId id = kNoStyleId;
  };
  /// The slot of the style with that key, or the empty one where it would go.
  StyleSlot& StyleSlotOf(const StyleKey& key, u32 hash);

  /// A cell format as the book keeps it: its font, fill, borders, number format and record by
  /// their places in tables of their own. A file may hold hundreds of thousands of formats that
  /// differ in little but their alignment, and a whole format is many times the size of its record.
  struct PackedFormat {
    u32 font = 0;
    u32 fill = 0;
    u32 borders = 0;
    u32 numberFormat = 0;
    u32 record = 0;
    FormatMask mask;
    u32 flagsAsRead = 0;
    u32 listedAt = 0;
    StyleId style = 0;
    Alignment alignment;
    bool builtInNumberFormat = false;
    bool locked = false;
    bool hidden = false;
    bool pivotButton = false;
    bool quotePrefix = false;
    bool hasFlagsAsRead = false;
    bool hasListedAt = false;
    bool hasStyle = false;

    auto operator<=>(const PackedFormat&) const = default;
  };

  /// Orders parts by their colours also as they were spelt, which colours are compared without.
  struct SpelledLess {
    bool operator()(const XlsbFont& a, const XlsbFont& b) const;
    bool operator()(const XlsbFill& a, const XlsbFill& b) const;
    bool operator()(const Borders& a, const Borders& b) const;
  };

  /// The fonts, fills or borders of the cell formats, each as it was spelt, since a save writes
  /// each with its own bytes; two formats whose parts differ only so are the same format.
  template <class Part>
  class FormatParts {
   public:
    u32 Add(const Part& part) {
      const u32 id = spelt_.Add(part);
      if (id == sameAs_.size()) sameAs_.push_back(same_.Add(part));
      return id;
    }
    const Part& operator[](u32 id) const { return spelt_[id]; }
    u32 SameAs(u32 id) const { return sameAs_[id]; }

   private:
    InternTable<Part, SpelledLess> spelt_;
    InternTable<Part> same_;
    std::vector<u32> sameAs_;
  };

  /// Formats, each once, by their places.
  class PackedFormats {
   public:
    explicit PackedFormats(const Styles& styles) : styles_(styles) {}
    PackedFormats(const PackedFormats&) = delete;
    PackedFormats& operator=(const PackedFormats&) = delete;

    u32 Size() const { return static_cast<u32>(formats_.size()); }
    const PackedFormat& operator[](u32 place) const { return formats_[place]; }
    u32 Add(const PackedFormat& format);
    /// No change where the table has that format already.
    void Replace(u32 place, const PackedFormat& format);

   private:
    static constexpr u32 kNoPlace = 0xFFFFFFFF;

    /// The slot of `format`'s place, or the empty one where it would go.
    u32& SlotOf(const PackedFormat& format);
    void Rehash(size_t slots);

    const Styles& styles_;
    std::deque<PackedFormat> formats_;
    /// The places by the hashes of their formats, open addressed and never more than half full:
    /// a tree of them took four times the room.
    std::vector<u32> slots_;
  };

  PackedFormat Pack(const StyledFormat& format);
  StyledFormat Unpack(const PackedFormat& packed) const;
  /// With the ids of parts that are the same.
  PackedFormat SamenessOf(const PackedFormat& packed) const;
  /// A style's format as the book keeps it.
  SharedCellFormat Keep(const XlsbCellFormat& format);
  XlsbCellFormat FormatAt(u32 place) const override;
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
  PackedFormats cellFormats_{*this};
  PackedFormats styleFormats_{*this};
  /// The parts of the cell formats. Apart from the book's fonts, whose font 0 may be replaced.
  FormatParts<XlsbFont> formatFonts_;
  FormatParts<XlsbFill> formatFills_;
  FormatParts<Borders> formatBorders_;
  /// Of the formats that keep their record, as a differential one does; the first is empty.
  InternTable<std::vector<u8>> formatRecords_;
  std::vector<XlsbFill> listedFills_;
  DxfListAsRead listedDxfs_;
  DxfListAsRead listedExtendedDxfs_;
  std::deque<CellStyle> styles_;
  /// The styles that are not hidden, by the hash of their keys, open addressed and never more
  /// than half full: a part may hold hundreds of thousands of styles, which a map would give a
  /// node each, and each style holds what makes its key.
  std::vector<StyleSlot> styleSlots_;
  size_t keyedStyles_ = 0;
  std::vector<StyleId> styleOrder_;
  Palette palette_ = kDefaultPalette;
  std::vector<RecentColor> recentColors_;
};

}  // namespace host
