/*
 * Turns the parts of a differential format into a list of typed properties, each with its encoded
 * bytes. Entries are appended through Add and stay in call order until SortByType rearranges them;
 * WriteTo then puts out the count and the entries as they stand.
 */
#include "filter/writer/xf_props.h"

#include "filter/core/biff12/checked_u16.h"
#include "filter/core/biff12/color.h"
#include "filter/core/biff12/fill.h"
#include "sdk/styles.h"

namespace xlsb {

WStrView SavedFontName(const XlsbFont& font, const IStyles& styles) {
  // The result is a view that owns no text, so the storage behind the font's or the scheme's name
  // must outlive it.
  const WStrView schemeName = styles.SchemeFontName(font.scheme);
  return schemeName.empty() ? font.name : schemeName;
}

// The reference points into a vector that the next Add may reallocate, so one property must be
// filled before another is added.
FieldWriter& KXfPropList::Add(XfPropType type) {
  props_.push_back({type, {}});
  return props_.back().data;
}

void KXfPropList::AddText(XfPropType type, WStrView text) { Add(type).WriteU16WString(text); }

void KXfPropList::AddColor(XfPropType type, const XlsbColor& color) {
  Add(type).Write(EncodeColor(color, styles_, WithRgb::Yes));
}

void KXfPropList::AddBorderXfProp(XfPropType type, const BorderLine& line) {
  Add(type).Write(EncodeColor(line.color, styles_, WithRgb::Yes)).U16(line.style);
}

void KXfPropList::AddNumFmtXfProps(WStrView text, u32 id) {
  AddText(XfPropType::NumberFormatText, text);
  AddWord(XfPropType::NumberFormatId, id);
}

void KXfPropList::EncodeDxfFill(const XlsbFill& fill) {
  if (fill.IsGradient()) return EncodeDxfGradientFill(fill);
  AddByte(XfPropType::FillPattern, fill.kind);
  // An empty pattern ends here, and its colours are left out even when they are explicit.
  if (fill.kind == FillKind::None) return;
  if (fill.foreground.IsExplicit()) AddColor(XfPropType::ForegroundColor, fill.foreground);
  if (fill.background.IsExplicit()) AddColor(XfPropType::BackgroundColor, fill.background);
}

void KXfPropList::EncodeDxfFillWithDefaults(const XlsbFill& fill) {
  if (fill.IsGradient()) return EncodeDxfGradientFill(fill);
  auto foreground = fill.foreground;
  auto background = fill.background;
  // An empty pattern gets the system colours whatever the fill holds. A solid one with a red
  // foreground and no explicit background is written as red and black. Colours of other patterns
  // are passed on as they are.
  if (fill.kind == FillKind::None) {
    foreground = XlsbColor::Indexed(kSystemForeground);
    background = XlsbColor::Indexed(kSystemBackground);
  } else if (fill.kind == FillKind::Solid && !background.IsExplicit()) {
    background = XlsbColor::Rgb(0x000000);
  }
  AddByte(XfPropType::FillPattern, fill.kind);
  AddColor(XfPropType::ForegroundColor, foreground);
  AddColor(XfPropType::BackgroundColor, background);
}

void KXfPropList::EncodeDxfGradientFill(const XlsbFill& fill) {
  EncodeGradientGeometry(Add(XfPropType::Gradient), fill);
  // Each stop becomes a property of its own, so one list can hold many of the same type.
  for (const auto& stop : fill.gradient.stops) {
    Add(XfPropType::GradientStop)
        .Zeros(sizeof(u16))
        .F64(stop.position)
        .Write(EncodeColor(stop.color, styles_, WithRgb::Yes));
  }
}

void KXfPropList::SortByType() { std::ranges::stable_sort(props_, {}, &KXfProp::type); }

}  // namespace xlsb
