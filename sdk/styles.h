// The book's fonts, number formats, cell formats, named styles and colours.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>

#include "platform/guid.h"
#include "sdk/format.h"
#include "sdk/service.h"

enum class StyleCategory : u8 {
  Custom = 0,
  GoodBadAndNeutral = 1,
  DataAndModel = 2,
  TitlesAndHeadings = 3,
  Themed = 4,
  NumberFormat = 5,
};

/// A colour that the user chose lately.
struct RecentColor {
  /// 0xAARRGGBB.
  u32 argb = 0;

  /// The colour as the file gave it, written back while it still gives `argb`; empty for a colour
  /// chosen in the host.
  std::vector<u8> asRead;

  auto operator<=>(const RecentColor&) const = default;
};

/// Which of the built-in styles of ECMA-376 a style is.
struct BuiltInStyle {
  static constexpr u8 kNormal = 0;

  u8 id = kNormal;

  /// Only of the styles for the levels of an outline.
  u8 outlineLevel = 0;

  auto operator<=>(const BuiltInStyle&) const = default;
};

/// A style's format, which the styles that were made from one share: a file may hold hundreds of
/// thousands of hidden copies of a style, and a whole format is many times the size of its record.
/// The book keeps the formats of its styles in parts that they share, and makes the whole format
/// each time it is asked for it. Never empty; a change is made to a copy, which is then given back.
class SharedCellFormat {
 public:
  /// What keeps formats by their places.
  class Store {
   public:
    virtual XlsbCellFormat FormatAt(u32 place) const = 0;

   protected:
    ~Store() = default;
  };

  /// A format with a member that is read from it.
  struct WithMember {
    XlsbCellFormat format;
    const XlsbCellFormat* operator->() const { return &format; }
  };

  SharedCellFormat() : format_(Default()) {}
  SharedCellFormat(XlsbCellFormat format)  // NOLINT(google-explicit-constructor): a value.
      : format_(std::make_shared<const XlsbCellFormat>(std::move(format))) {}
  /// The one that `store` keeps in `place`, for as long as `store` lives.
  SharedCellFormat(const Store& store, u32 place) : store_(&store), place_(place) {}

  XlsbCellFormat operator*() const { return store_ ? store_->FormatAt(place_) : *format_; }
  WithMember operator->() const { return {**this}; }

 private:
  static const std::shared_ptr<const XlsbCellFormat>& Default() {
    static const auto format = std::make_shared<const XlsbCellFormat>();
    return format;
  }

  std::shared_ptr<const XlsbCellFormat> format_;
  const Store* store_ = nullptr;
  u32 place_ = 0;
};

struct CellStyle {
  WStr name;
  SharedCellFormat format;
  std::optional<BuiltInStyle> builtIn;

  /// Without this, a style that has the name of a built-in one is saved as that one.
  bool userDefined = false;

  /// Left off the list of styles that the user is offered. A file may hold many hidden copies of
  /// a built-in style, and each is kept.
  bool hidden = false;

  /// Of a built-in style: the user has changed it.
  bool customized = false;

  StyleCategory category = StyleCategory::Custom;

  /// The id that newer versions of Excel give a style, as a file gives it.
  std::optional<GUID> id;

  /// Of a style that is for no level of an outline: the byte in the place of the level, as a file
  /// gives it. Excel writes 0xFF there.
  u8 levelByteAsRead = 0;

  /// The style's flags as a file gives them, of which a save changes only those that the members
  /// above hold; empty for a style made here.
  std::optional<u16> flagsAsRead;
};

/// The differential formats of one of a file's lists, as their records. A file may list hundreds
/// of thousands that nothing uses, each in a few bytes and many times that decoded, so the book
/// keeps the records end to end, and the filter decodes one when something asks for its format.
class DxfListAsRead {
 public:
  /// `record` from the flags word on, as the file gave it; `numberFormat` the text that the file's
  /// list of number formats gave the id in it, empty when it names none.
  void Add(ByteView record, WStrView numberFormat) {
    bytes_.insert(bytes_.end(), record.begin(), record.end());
    ends_.push_back(bytes_.size());
    u32 text = 0;
    if (!numberFormat.empty()) {
      const auto [entry, added] = textIndexes_.try_emplace(WStr(numberFormat), texts_.size() + 1);
      if (added) texts_.push_back(entry->first);
      text = entry->second;
    }
    textOf_.push_back(text);
  }

  size_t Size() const { return ends_.size(); }

  ByteView Record(size_t index) const {
    const size_t start = index == 0 ? 0 : ends_[index - 1];
    return ByteView(bytes_).subspan(start, ends_[index] - start);
  }

  WStrView NumberFormat(size_t index) const {
    return textOf_[index] == 0 ? WStrView() : WStrView(texts_[textOf_[index] - 1]);
  }

 private:
  Bytes bytes_;
  std::vector<size_t> ends_;
  /// Few formats have a number format, and those share a few texts.
  std::vector<WStr> texts_;
  std::map<WStr, u32> textIndexes_;
  std::vector<u32> textOf_;
};

/// A format as a cell wears it.
struct StyledFormat {
  XlsbCellFormat format;
  std::optional<StyleId> style;

  auto operator<=>(const StyledFormat&) const = default;
};

/// The indexed colours, each 0xAARRGGBB. An indexed colour shows opaque: the top byte is only
/// kept, as a file gives it.
using Palette = std::array<u32, 64>;

inline constexpr Palette kDefaultPalette = {
    0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF,
    0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF,
    0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000, 0xFF800080, 0xFF008080, 0xFFC0C0C0, 0xFF808080,
    0xFF9999FF, 0xFF993366, 0xFFFFFFCC, 0xFFCCFFFF, 0xFF660066, 0xFFFF8080, 0xFF0066CC, 0xFFCCCCFF,
    0xFF000080, 0xFFFF00FF, 0xFFFFFF00, 0xFF00FFFF, 0xFF800080, 0xFF800000, 0xFF008080, 0xFF0000FF,
    0xFF00CCFF, 0xFFCCFFFF, 0xFFCCFFCC, 0xFFFFFF99, 0xFF99CCFF, 0xFFFF99CC, 0xFFCC99FF, 0xFFFFCC99,
    0xFF3366FF, 0xFF33CCCC, 0xFF99CC00, 0xFFFFCC00, 0xFFFF9900, 0xFFFF6600, 0xFF666699, 0xFF969696,
    0xFF003366, 0xFF339966, 0xFF003300, 0xFF333300, 0xFF993300, 0xFF993366, 0xFF333399, 0xFF333333,
};

/// What a colour is used for, which decides how an automatic one looks.
enum class ColorRole { FillBackground = 2, FillForeground = 3, Text = 8 };

/// A value that is added twice gets one id. There is always a font 0 and a cell format 0, the
/// book's defaults, and a style 0, "Normal". An id that was not given out throws E_INVALIDARG.
/// A reference stays valid for the life of the book; a cell format is given as a value, made
/// from the parts that the book keeps of it.
class IStyles : public Service<BookService::Styles> {
 public:
  virtual u32 FontCount() const = 0;
  virtual const XlsbFont& Font(FontId id) const = 0;
  virtual std::optional<FontId> FindFont(const XlsbFont& font) const = 0;
  virtual FontId AddFont(const XlsbFont& font) = 0;

  /// A new id even for a font that the table holds, so that a file that lists a font twice keeps
  /// both of its numbers; FindFont gives the first.
  virtual FontId AddFontCopy(const XlsbFont& font) = 0;

  /// Replaces font 0, also in style 0 and cell format 0. For a book that has no content yet.
  virtual void SetDefaultFont(const XlsbFont& font) = 0;

  /// Whether the list of fonts is marked as one of known fonts, as newer versions of Excel mark
  /// it. False for a new book.
  virtual bool FontsAreKnown() const = 0;
  virtual void SetFontsAreKnown(bool known) = 0;

  /// The first face that was added under that scheme; empty when there is none.
  virtual WStrView SchemeFontName(FontScheme scheme) const = 0;

  /// Those that were added, by themselves or in a cell format or style, in that order.
  virtual u32 NumberFormatCount() const = 0;
  virtual const WStr& NumberFormat(u32 index) const = 0;
  /// A format of the user's own, which stays apart from a built-in one of the same text, with the
  /// id that its file gave it; none for one made here.
  virtual void AddNumberFormat(WStrView text, std::optional<u32> fileId) = 0;
  virtual bool IsOwnNumberFormat(WStrView text) const = 0;
  virtual std::optional<u32> FileIdOfNumberFormat(WStrView text) const = 0;

  /// The text that a file gives a built-in format, whose text may depend on the locale, as a
  /// currency's does. Empty when the file gave none.
  virtual WStrView BuiltInNumberFormat(u32 id) const = 0;
  virtual void SetBuiltInNumberFormat(u32 id, WStrView text) = 0;

  virtual u32 CellFormatCount() const = 0;
  virtual StyledFormat CellFormat(FormatId id) const = 0;

  /// Also adds the font and the number format.
  virtual FormatId AddCellFormat(const StyledFormat& format) = 0;

  /// Replaces cell format 0. For a book that has no other yet.
  virtual void SetDefaultCellFormat(const StyledFormat& format) = 0;

  /// The fills that a file listed, in its order, also those that no format wears. A save lists
  /// them all, and after them those of formats made since; empty for a new book.
  virtual std::span<const XlsbFill> ListedFills() const = 0;
  virtual void SetListedFills(std::vector<XlsbFill> fills) = 0;

  /// The differential formats that a file listed, in its order, also those that nothing uses; and
  /// those of its extended list. A save lists them first, and each format that still equals the
  /// one at its `listedAt` keeps that index. Empty for a new book.
  virtual const DxfListAsRead& ListedDxfs() const = 0;
  virtual const DxfListAsRead& ListedExtendedDxfs() const = 0;
  virtual void SetListedDxfs(DxfListAsRead formats, DxfListAsRead extended) = 0;

  virtual u32 StyleCount() const = 0;
  virtual const CellStyle& Style(StyleId id) const = 0;

  /// Also adds the font and the number format. Replaces the same built-in style, or a custom
  /// style of the same name in any case; a hidden style is always added, and never replaced.
  virtual StyleId AddStyle(const CellStyle& style) = 0;

  /// The order in which a file listed the styles. A save lists them so, and after them, by id,
  /// those that it leaves out; empty for a new book.
  virtual std::span<const StyleId> StyleOrder() const = 0;
  virtual void SetStyleOrder(std::vector<StyleId> order) = 0;

  virtual const Palette& GetPalette() const = 0;
  virtual void SetPalette(const Palette& palette) = 0;

  /// The colours that the user chose last.
  virtual std::span<const RecentColor> RecentColors() const = 0;
  virtual void AddRecentColor(RecentColor color) = 0;

  /// 0xAARRGGBB by the palette or the theme, with the tint applied.
  virtual u32 ColorToRgb(const XlsbColor& color, ColorRole role) const = 0;
};
