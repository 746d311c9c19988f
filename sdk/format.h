// What a cell looks like. These are plain values, compared and ordered field by field; none of
// their numbers may be a NaN.
#pragma once

#include <array>
#include <compare>
#include <optional>
#include <tuple>

#include "platform/bits.h"

/// Places in the book's tables (sdk/styles.h), counted from 0 without gaps.
using FontId = u32;
using FormatId = u32;
using StyleId = u32;

/// For a cell, row or column that has no format of its own.
inline constexpr FormatId kNoFormat = 0xFFFFFFFF;

/// The channels of 0xAARRGGBB.
namespace argb {

inline constexpr BitField kBlue{0, 8};
inline constexpr BitField kGreen{8, 8};
inline constexpr BitField kRed{16, 8};
inline constexpr BitField kAlpha{24, 8};

constexpr u32 Opaque(u32 red, u32 green, u32 blue) {
  return kAlpha.Mask() | kRed.With(red) | kGreen.With(green) | kBlue.With(blue);
}

}  // namespace argb

/// The indexes after the palette's that stand for the system's colours: the text and the
/// background of windows, of dialogs and of charts.
inline constexpr u32 kSystemForeground = 64;
inline constexpr u32 kSystemBackground = 65;
inline constexpr u32 kDialogForeground = 72;
inline constexpr u32 kDialogBackground = 75;
inline constexpr u32 kChartForeground = 77;
inline constexpr u32 kChartBackground = 78;

enum class ColorKind : u32 { Indexed = 0, Theme = 1, Rgb = 2, Automatic = 254, None = 255 };

struct XlsbColor {
  ColorKind kind = ColorKind::None;

  /// The palette index, the theme index or 0xAARRGGBB; otherwise 0.
  u32 value = 0;

  /// From -1 (black) to 1 (white).
  double tint = 0;

  /// The eight bytes that a file spelled the colour in, and what they were read as. A file fills
  /// bytes that mean nothing to the colour, such as the red, green and blue beside a theme colour,
  /// and rounds a tint in its own way; a save writes the bytes back for as long as the colour still
  /// has the kind, value and tint that they were read as. Empty for a colour made in the host.
  /// Colours are compared without it.
  struct AsRead {
    std::array<u8, 8> field{};
    ColorKind kind = ColorKind::None;
    u32 value = 0;
    double tint = 0;

    auto operator<=>(const AsRead&) const = default;
  };
  std::optional<AsRead> asRead;

  /// Whether the colour is still the one that `asRead` spells.
  constexpr bool IsAsRead() const {
    return asRead && asRead->kind == kind && asRead->value == value && asRead->tint == tint;
  }

  static constexpr XlsbColor Automatic() { return {ColorKind::Automatic}; }
  static constexpr XlsbColor Indexed(u32 index) { return {ColorKind::Indexed, index}; }
  static constexpr XlsbColor Theme(u32 index, double tint = 0) {
    return {ColorKind::Theme, index, tint};
  }
  static constexpr XlsbColor Rgb(u32 rgb) { return {ColorKind::Rgb, argb::kAlpha.Mask() | rgb}; }

  /// False when the application chooses the colour.
  constexpr bool IsExplicit() const {
    return kind != ColorKind::Automatic && (kind != ColorKind::None || tint != 0);
  }

  /// The colour itself, whatever bytes spelled it.
  constexpr std::partial_ordering operator<=>(const XlsbColor& other) const {
    return std::tie(kind, value, tint) <=> std::tie(other.kind, other.value, other.tint);
  }
  constexpr bool operator==(const XlsbColor& other) const { return (*this <=> other) == 0; }
};

enum class FontScheme : u8 { None = 0, Major = 1, Minor = 2 };
enum class Underline : u8 { None, Single, Double, SingleAccounting, DoubleAccounting };
enum class FontScript : u8 { None = 0, Superscript = 1, Subscript = 2 };

struct XlsbFont {
  static constexpr size_t kLongestName = 31;

  FontScheme scheme = FontScheme::None;

  /// In twentieths of a point.
  u16 height = 0;

  /// As Windows numbers them.
  u8 family = 0;
  u8 charset = 0;

  bool bold = false;

  /// A weight other than normal (400) and bold (700), as a file gives it, or 0 for the one that
  /// `bold` says. A weight that disagrees with `bold` counts as 0.
  u16 weight = 0;

  bool italic = false;
  bool strikeout = false;

  /// The outlined, shadowed, condensed and extended faces of old Macintosh fonts.
  bool outline = false;
  bool shadow = false;
  bool condense = false;
  bool extend = false;

  Underline underline = Underline::None;
  FontScript script = FontScript::None;
  XlsbColor color;
  WStr name;

  /// The flags as a file gave them, of which a save changes only those that the members above
  /// stand for; empty for a font made in the host. Excel sets some that mean nothing.
  std::optional<u16> flagsAsRead;
  /// The byte after the character set, which means nothing, as a file gave it.
  u8 unusedByteAsRead = 0;

  auto operator<=>(const XlsbFont&) const = default;
};

/// The values from Solid to LastPattern are the patterns of ECMA-376, in its order.
enum class FillKind : u8 {
  None = 0,
  Solid = 1,
  Gray125 = 17,
  LastPattern = 18,
  LinearGradient = 19,
  PathGradient = 20,
};

struct XlsbFillStop {
  double position = 0;
  XlsbColor color;

  auto operator<=>(const XlsbFillStop&) const = default;
};

struct Gradient {
  /// Of a linear gradient, in degrees.
  double angle = 0;

  /// The inner rectangle of a path gradient, in fractions of the cell.
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  std::vector<XlsbFillStop> stops;

  auto operator<=>(const Gradient&) const = default;
};

struct XlsbFill {
  FillKind kind = FillKind::None;

  /// Of a pattern. A solid fill shows its foreground, but in a conditional format, a table style
  /// and the like its background. A gradient shows neither, but keeps those that its file named.
  XlsbColor foreground = XlsbColor::Automatic();
  XlsbColor background = XlsbColor::Automatic();

  Gradient gradient;

  /// Of a pattern read from a file's list of fills: the fields of a gradient that follow its
  /// colours, which mean nothing to a pattern, as the file gave them; empty otherwise.
  std::vector<u8> gradientFieldsAsRead;

  bool IsGradient() const { return kind > FillKind::LastPattern; }

  auto operator<=>(const XlsbFill&) const = default;
};

/// The values up to Last are the line styles of ECMA-376, in its order.
enum class LineStyle : u8 { None = 0, Thin = 1, Medium = 2, Last = 13 };

struct BorderLine {
  LineStyle style = LineStyle::None;
  XlsbColor color;

  /// Of a side of a cell format's border: the byte after its style, which means nothing, as a
  /// file gave it.
  u8 unusedByteAsRead = 0;

  auto operator<=>(const BorderLine&) const = default;
};

struct Borders {
  BorderLine left;
  BorderLine right;
  BorderLine top;
  BorderLine bottom;
  BorderLine diagonalUp;
  BorderLine diagonalDown;

  /// Between the cells of a range; only in a differential format.
  BorderLine innerVertical;
  BorderLine innerHorizontal;

  /// Of a cell format's border read from a file: its flags, of which a save changes only those
  /// of the diagonals.
  std::optional<u8> flagsAsRead;

  /// Of a cell format's border read from a file: the line of a diagonal in no direction, which
  /// draws nothing; a save gives it back while the border has no diagonal.
  LineStyle undirectedDiagonalAsRead = LineStyle::None;

  auto operator<=>(const Borders&) const = default;
};

enum class HorizontalAlignment : u8 {
  General,
  Left,
  Center,
  Right,
  Fill,
  Justify,
  CenterAcross,
  Distributed,
};
enum class VerticalAlignment : u8 { Top, Center, Bottom, Justify, Distributed };
enum class ReadingOrder : u8 { ByContext, LeftToRight, RightToLeft };

struct Alignment {
  HorizontalAlignment horizontal = HorizontalAlignment::General;
  VerticalAlignment vertical = VerticalAlignment::Bottom;
  bool wrap = false;
  bool shrinkToFit = false;
  u8 indent = 0;

  /// Of justified or distributed text: its last line too.
  bool justifyLastLine = false;

  ReadingOrder readingOrder = ReadingOrder::ByContext;

  /// Degrees up (to 90) or down (91 to 180); 255 stacks the letters.
  u8 rotation = 0;

  auto operator<=>(const Alignment&) const = default;
};

enum class FormatAttribute {
  Locked,
  Hidden,
  HorizontalAlignment,
  VerticalAlignment,
  Wrap,
  ShrinkToFit,
  Indent,
  ReadingOrder,
  Rotation,
  LeftBorder,
  RightBorder,
  TopBorder,
  BottomBorder,
  DiagonalUp,
  DiagonalDown,
  InnerVertical,
  InnerHorizontal,
  Fill,
  NumberFormat,
  FontHeight,
  FontFamily,
  FontCharset,
  Bold,
  Italic,
  Strikeout,
  Underline,
  Script,
  FontColor,
  FontName,  ///< With the scheme.
};

/// A set of attributes.
class FormatMask {
 public:
  constexpr FormatMask() = default;
  constexpr FormatMask(FormatAttribute attribute) : bits_(Bit(attribute)) {}

  static constexpr FormatMask Span(FormatAttribute first, FormatAttribute last) {
    FormatMask mask;
    mask.bits_ = 2 * Bit(last) - Bit(first);
    return mask;
  }

  constexpr bool Empty() const { return bits_ == 0; }

  /// Whether any of `attributes` is in the set.
  constexpr bool Has(FormatMask attributes) const { return (bits_ & attributes.bits_) != 0; }
  constexpr void Add(FormatMask attributes) { bits_ |= attributes.bits_; }

  auto operator<=>(const FormatMask&) const = default;

 private:
  static constexpr u32 Bit(FormatAttribute attribute) {
    return u32{1} << static_cast<unsigned>(attribute);
  }

  u32 bits_ = 0;
};

namespace format_group {

inline constexpr auto kProtection =
    FormatMask::Span(FormatAttribute::Locked, FormatAttribute::Hidden);
inline constexpr auto kAlignment =
    FormatMask::Span(FormatAttribute::HorizontalAlignment, FormatAttribute::Rotation);
inline constexpr auto kBorders =
    FormatMask::Span(FormatAttribute::LeftBorder, FormatAttribute::DiagonalDown);
inline constexpr auto kFont =
    FormatMask::Span(FormatAttribute::FontHeight, FormatAttribute::FontName);

}  // namespace format_group

/// The format of a cell or of a named style, or a differential format.
struct XlsbCellFormat {
  /// Of a cell format, what it does not take from its style; of a style, what it gives to cells.
  /// In both, every field holds its true value whatever the mask says.
  FormatMask mask;

  /// In the syntax of ECMA-376.
  WStr numberFormat = u"General";
  /// Of a text that the book also has as a format of the user's own: this is the built-in format.
  bool builtInNumberFormat = false;

  XlsbFont font;
  XlsbFill fill;
  Borders borders;
  Alignment alignment;
  bool locked = true;
  bool hidden = false;

  /// The cell shows the drop-down button of a pivot table's field.
  bool pivotButton = false;

  /// Text that the cell shows as it was typed, as after a leading apostrophe.
  bool quotePrefix = false;

  /// Of a cell format or a style read from a file: the flags and the attribute groups that end its
  /// record, as the file gave them, of which a save changes only the bits that the members above
  /// stand for. Empty for a format made in the host.
  std::optional<u32> flagsAsRead;

  /// Of a differential format read from a file: its record from the flags word on, as the file
  /// gave it. A save writes it back, with the book's number format id, for as long as the fields
  /// above still say what it says; empty for a format made in the host.
  std::vector<u8> asRead;

  /// Of a differential format read from a file: its place in the file's list, which the book
  /// keeps (IStyles::ListedDxfs). A save refers to that place while the format still equals the
  /// one listed there.
  std::optional<u32> listedAt;

  auto operator<=>(const XlsbCellFormat&) const = default;
};

/// A differential format is laid over a cell's own: only the attributes in its mask mean anything.
using Dxf = XlsbCellFormat;
