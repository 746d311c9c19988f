/*
 * Converts colours between the eight-byte field of the file and the model, and maps a palette
 * index to the single number of a sheet view. Decoding keeps the raw bytes beside the decoded
 * colour. Encoding returns those bytes while the colour still counts as read, and otherwise packs
 * a new field, asking the styles for the RGB value where one is needed.
 */
#include "filter/core/biff12/color.h"

#include <algorithm>

#include "filter/core/biff12/field_writer.h"
#include "platform/bits.h"
#include "platform/mapping.h"
#include "sdk/styles.h"

namespace xlsb {
namespace {

enum class ColorType : u8 { Automatic = 0, Indexed = 1, Rgb = 2, Theme = 3 };

constexpr Flag kValidRgb{0};
constexpr BitField kColorType{1, 7};

// Scales a tint from -1 to 1 to a signed 16-bit number: 1.0 is stored as 32767 and -1.0 as -32767.
constexpr double kFullTint = 32767;
constexpr u32 kLastThemeColor = 11;
constexpr u32 kLastIndexedColor = 79;

/// The system's colours for a window, a chart and the like: text counts as no colour at all.
constexpr auto kSystemColors = MakeMapping<u32, ColorKind>({
    {kSystemForeground, ColorKind::None},
    {kDialogForeground, ColorKind::None},
    {kChartForeground, ColorKind::None},
    {kSystemBackground, ColorKind::Automatic},
    {kDialogBackground, ColorKind::Automatic},
    {kChartBackground, ColorKind::Automatic},
});

XlsbColor IndexedColor(u32 index) {
  // Looked up before the range check, so that a system colour is recognised whatever its index.
  // Any other index above 79 becomes a default colour.
  if (const auto kind = kSystemColors.Forward(index)) return {*kind};
  return index <= kLastIndexedColor ? XlsbColor::Indexed(index) : XlsbColor{};
}

EncodedColor Pack(ColorType type, u32 index, double tint, std::optional<u32> argb) {
  FieldWriter out;
  out.U8(kValidRgb.If(argb.has_value()) | kColorType.With(type))
      .U8(index)
      .I16(std::clamp(tint, -1.0, 1.0) * kFullTint)
      .Write(ArgbToChannels(argb.value_or(0)));
  EncodedColor color;
  std::ranges::copy(out.Written(), color.begin());
  return color;
}

XlsbColor DecodeColorFields(FieldCursor& fields, ColorKind automatic, SystemColors system) {
  const auto type = kColorType.In<ColorType>(fields.U8());
  const u32 index = fields.U8();
  const double tint = fields.I16() / kFullTint;
  const u32 rgb = DecodeChannels(fields);
  switch (type) {
    case ColorType::Automatic: return {automatic};
    case ColorType::Indexed:
      return system == SystemColors::Kept ? XlsbColor::Indexed(index) : IndexedColor(index);
    case ColorType::Rgb: return {ColorKind::Rgb, rgb, tint};
    case ColorType::Theme: return XlsbColor::Theme(index <= kLastThemeColor ? index : 0, tint);
  }
  // The type has seven bits, so a file can hold values above 3, which the switch does not catch.
  return XlsbColor::Automatic();
}

}  // namespace

u32 DecodeChannelsAsRead(FieldCursor& fields) {
  // Each byte is read in its own statement because the operands of | have no fixed order of
  // evaluation.
  const u8 red = fields.U8();
  const u8 green = fields.U8();
  const u8 blue = fields.U8();
  const u8 alpha = fields.U8();
  return argb::kAlpha.With(alpha) | argb::kRed.With(red) | argb::kGreen.With(green) |
         argb::kBlue.With(blue);
}

u32 DecodeChannels(FieldCursor& fields) {
  // Sets all the alpha bits, so a stored alpha of 0 still reads as opaque.
  return argb::kAlpha.Mask() | DecodeChannelsAsRead(fields);
}

std::array<u8, 4> ArgbToChannels(u32 color) {
  return {argb::kRed.In<u8>(color), argb::kGreen.In<u8>(color), argb::kBlue.In<u8>(color),
          argb::kAlpha.In<u8>(color)};
}

XlsbColor DecodeBrtColor(FieldCursor& fields, ColorKind automatic, SystemColors system) {
  // Takes the bytes through a copy of the cursor, so that the decoding below starts at the same
  // place. A field cut short is decoded too, but has no raw bytes to keep.
  const ByteView field = FieldCursor(fields).Take(kBrtColorSize);
  XlsbColor color = DecodeColorFields(fields, automatic, system);
  if (field.size() == kBrtColorSize) {
    color.asRead = XlsbColor::AsRead{.kind = color.kind, .value = color.value, .tint = color.tint};
    std::ranges::copy(field, color.asRead->field.begin());
  }
  return color;
}

EncodedColor EncodeColor(const XlsbColor& color, const IStyles& styles, WithRgb withRgb) {
  if (color.IsAsRead()) return color.asRead->field;
  // Called only for the kinds that need it, as the other kinds do without the styles.
  const auto resolved = [&] { return std::optional(styles.ColorToRgb(color, ColorRole::Text)); };
  switch (color.kind) {
    case ColorKind::Indexed:
      return Pack(ColorType::Indexed, color.value, color.tint,
                  withRgb == WithRgb::Yes ? resolved() : std::nullopt);
    case ColorKind::Theme: return Pack(ColorType::Theme, color.value, color.tint, resolved());
    case ColorKind::Rgb: return Pack(ColorType::Rgb, 0, color.tint, color.value);
    case ColorKind::Automatic:
      return Pack(ColorType::Indexed, kSystemBackground, color.tint, std::nullopt);
    case ColorKind::None: break;
  }
  // All zeros means type Automatic without a valid RGB. It reads back as None only if the caller
  // passes None for `automatic`.
  return {};
}

u32 ColorIndexToIcv(u32 index, bool automatic) {
  constexpr u32 kNoFill = 253;
  constexpr u32 kAutomaticIcv = 0x7FFF;
  if (index < kDefaultPalette.size()) return index;
  // ColorKind values share the number range of the index here, so they are tested only after the
  // palette.
  if (index == kNoFill || ColorKind{index} == ColorKind::Automatic) return kSystemBackground;
  if (ColorKind{index} == ColorKind::None) return automatic ? kAutomaticIcv : kSystemForeground;
  return 0;
}

}  // namespace xlsb
