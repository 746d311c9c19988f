/*
 * Turns shape numbers, colours, boxes and pictures into the terms of a VML part. Colours are told
 * apart by the bits above the low 24, and palette colours are looked up in the book's styles.
 * Pictures become relationships through the helper.
 */
#include "filter/vml/client_base.h"

#include "filter/drawing/write_helper.h"
#include "platform/bits.h"
#include "platform/mapping.h"
#include "sdk/styles.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

constexpr BitField kColorValue{0, 24};

constexpr auto kSystemColors = MakeMapping<u32, vml::SystemColor>({
    {kSystemForeground, vml::SystemColor::WindowText},
    {kSystemBackground, vml::SystemColor::Window},
});

}  // namespace

u32 VmlNumberOf(const drawing::AbstractShape& shape, const KOoxmlWriteDrawingHelper& helper) {
  const u32 index = helper.GetVmlShapeIndex(shape);
  // 0 from the helper means that it gave the shape no number.
  return index != 0 ? index : shape.Id();
}

void DrawingClientInterpretBase::FillShapeId(const drawing::AbstractShape& shape,
                                             vml::KVmlShape& target) {
  target.indexId = VmlNumberOf(shape, helper_);
  target.id = shape.name;
}

std::optional<vml::KVmlColor> DrawingClientInterpretBase::ConvertColor(u32 color) const {
  const u32 value = kColorValue.In(color);
  // What is left above the low 24 bits: 0x00336699 gives value 0x336699 and kind 0, a plain RGB
  // colour.
  const u32 kind = color - value;
  if (kind == 0 || kind == argb::kAlpha.Mask()) return vml::KVmlColor{.rgb = value};
  if (kind != kPaletteColor) return std::nullopt;

  vml::KVmlColor result{.paletteIndex = value, .system = kSystemColors.Forward(value)};
  // A system colour goes by its name alone; any other index also carries the colour it stands for.
  if (!result.system) result.rgb = ResolveColor(value);
  return result;
}

vml::KVmlShapeStyle DrawingClientInterpretBase::StyleOfBox(const drawing::Rect& box) {
  const auto length = [](i64 emu) {
    // Whole twips only: 1000 EMU become 1 twip, and the rest is dropped.
    return vml::MUnit{static_cast<double>(emu / kEmuPerTwip), vml::Unit::Twip};
  };
  return {.marginLeft = length(box.x),
          .marginTop = length(box.y),
          .width = length(box.width),
          .height = length(box.height)};
}

u32 DrawingClientInterpretBase::ResolveColor(u32 paletteIndex) const {
  const auto& styles = helper_.Sheet().Book().Get<IStyles>();
  return kColorValue.In(
      styles.ColorToRgb(XlsbColor::Indexed(paletteIndex), ColorRole::FillBackground));
}

WStr DrawingClientInterpretBase::GetImageRelId(const Media& picture) {
  return picture.HasContent() ? helper_.AddImageRelationship(picture)
                              : helper_.AddExternalImageRelationship(picture.sourcePath);
}

}  // namespace xlsb
