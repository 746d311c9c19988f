/*
 * Reads and writes the values that VML shares with CSS. A CssStyle splits a style text into
 * declarations that keep their order; callers take some out and add others, and Text joins what is
 * left. Lengths and colours become typed values and are spelled back, with kUnits and
 * kSystemColors serving both directions. A text that cannot be read gives an empty value. The
 * constructor stores names in lower case and Find compares exactly, so names must be passed in
 * lower case.
 */
#include "host/vml/css.h"

#include <algorithm>
#include <utility>

#include "platform/mapping.h"
#include "platform/text.h"

namespace host {
namespace {

using vml::Unit;

constexpr auto kUnits = MakeMapping<WStrView, Unit>({
    {u"", Unit::Bare},
    {u"em", Unit::Em},
    {u"cm", Unit::Centimetre},
    {u"mm", Unit::Millimetre},
    {u"in", Unit::Inch},
    {u"pt", Unit::Point},
    {u"pc", Unit::Pica},
    {u"emu", Unit::Emu},
    {u"%", Unit::Percent},
    {u"px", Unit::Pixel},
});

constexpr auto kNamedColors = MakeMapping<WStrView, u32>({
    {u"black", 0x000000},
    {u"silver", 0xC0C0C0},
    {u"gray", 0x808080},
    {u"white", 0xFFFFFF},
    {u"maroon", 0x800000},
    {u"red", 0xFF0000},
    {u"purple", 0x800080},
    {u"fuchsia", 0xFF00FF},
    {u"green", 0x008000},
    {u"lime", 0x00FF00},
    {u"olive", 0x808000},
    {u"yellow", 0xFFFF00},
    {u"navy", 0x000080},
    {u"blue", 0x0000FF},
    {u"teal", 0x008080},
    {u"aqua", 0x00FFFF},
});

constexpr auto kSystemColors = MakeMapping<WStrView, vml::SystemColor>({
    {u"window", vml::SystemColor::Window},
    {u"windowText", vml::SystemColor::WindowText},
});

// Em and Percent are relative and have no row, so InPoints gives 0 for them. A bare number counts
// as a pixel.
constexpr auto kUnitsPerInch = MakeMapping<Unit, double>({
    {Unit::Bare, 96},
    {Unit::Centimetre, 2.54},
    {Unit::Millimetre, 25.4},
    {Unit::Inch, 1},
    {Unit::Point, 72},
    {Unit::Pica, 6},
    {Unit::Twip, 1440},
    {Unit::Emu, 914400},
    {Unit::Pixel, 96},
});

constexpr int kLengthDigits = 12;
constexpr size_t kRgbDigits = 6;
constexpr int kHexadecimal = 16;

/// Three digits stand for six, each doubled.
std::optional<u32> ParseHexRgb(WStrView digits) {
  // "F80" becomes "FF8800". A text of another size than three or six fails the size check below.
  WStr full;
  for (const auto digit : digits) full.append(digits.size() == kRgbDigits / 2 ? 2 : 1, digit);
  const auto value = full.size() == kRgbDigits ? ParseInt(full, kHexadecimal) : std::nullopt;
  // An empty optional compares less than any number, so this one test turns away both a failed
  // parse and a negative value.
  return value >= 0 ? std::optional(static_cast<u32>(*value)) : std::nullopt;
}

}  // namespace

CssStyle::CssStyle(WStrView text) {
  for (const auto declaration : Split(text, u';')) {
    const auto colon = declaration.find(u':');
    if (colon == WStrView::npos) continue;
    Add(ToLower(Trimmed(declaration.substr(0, colon))), Trimmed(declaration.substr(colon + 1)));
  }
}

std::vector<CssStyle::Declaration>::iterator CssStyle::Find(WStrView name) {
  return std::ranges::find(declarations_, name, &Declaration::name);
}

std::optional<WStr> CssStyle::Take(WStrView name) {
  const auto declaration = Find(name);
  if (declaration == declarations_.end()) return std::nullopt;
  auto value = std::move(declaration->value);
  declarations_.erase(declaration);
  return value;
}

vml::Length CssStyle::TakeLength(WStrView name) { return ParseLength(Take(name).value_or(u"")); }

bool CssStyle::TakeIf(WStrView name, WStrView value) {
  const auto declaration = Find(name);
  // Take runs only after a match, so its optional is full and counts as true even when the value
  // is empty.
  return declaration != declarations_.end() && EqualsNoCase(declaration->value, value) &&
         Take(name);
}

void CssStyle::Add(WStrView name, WStrView value) {
  declarations_.push_back({WStr(name), WStr(value)});
}

void CssStyle::AddLength(WStrView name, const vml::Length& length) {
  if (length) Add(name, LengthText(*length));
}

void CssStyle::AddMissing(const CssStyle& other) {
  // The copy is filtered before anything is inserted, so a name that stands twice in `other` and
  // not here is added twice.
  auto missing = other.declarations_;
  std::erase_if(missing,
                [this](const auto& item) { return Find(item.name) != declarations_.end(); });
  declarations_.insert(declarations_.end(), missing.begin(), missing.end());
}

WStr CssStyle::Text() const {
  WStr text;
  for (const auto& declaration : declarations_) {
    text.append(text.empty() ? u"" : u";").append(declaration.name + u':' + declaration.value);
  }
  return text;
}

vml::Length ParseLength(WStrView text) {
  text = Trimmed(text);
  // Without a digit or point find_last_of gives npos, and adding 1 wraps it to 0. For "12.5pt" the
  // size is 4, which leaves "pt" as the unit.
  const auto numberSize = text.find_last_of(u"0123456789.") + 1;
  const auto value = ParseDouble(text.substr(0, numberSize));
  const auto unit = kUnits.Forward(ToLower(text.substr(numberSize)));
  if (!value || !unit) return std::nullopt;
  return vml::MUnit{*value, *unit};
}

/// A length that a file gave keeps its unit, also when it is 0.
WStr LengthText(vml::MUnit length) {
  // The flag outlives the change of unit on the next line. 12700 Emu become "1pt" and 0 Emu "0",
  // while a length of 0 points stays "0pt".
  const bool made = length.unit == Unit::Twip || length.unit == Unit::Emu;
  if (made) length = {InPoints(length), Unit::Point};
  if (length.value == 0 && (made || length.unit == Unit::Bare)) return u"0";
  return DoubleToText(length.value, kLengthDigits).append(kUnits.Backward(length.unit).value());
}

double InPoints(const vml::Length& length) {
  const auto perInch = length ? kUnitsPerInch.Forward(length->unit) : std::nullopt;
  return perInch ? length->value * *kUnitsPerInch.Forward(Unit::Point) / *perInch : 0;
}

std::vector<vml::KVmlPoint> ParsePoints(WStrView text) {
  const auto spaced = ReplaceAll(text, u",", u" ");
  std::vector<vml::KVmlPoint> points;
  vml::Length x;
  for (const auto word : Split(spaced, u' ')) {
    const auto length = ParseLength(word);
    // A word that is no length is skipped without upsetting the pairs, and a last number without a
    // partner is dropped. "0,0 10,20" gives (0, 0) and (10, 20).
    if (!length) continue;
    if (x) points.push_back({*x, *length});
    x = x ? std::nullopt : length;
  }
  return points;
}

vml::KVmlColor ParseColor(WStrView text) {
  const auto bracket = std::min(text.find(u'['), text.size());
  const auto name = Trimmed(text.substr(0, bracket));
  // In "red [10]" the bracket is at 4, and 8 - 4 - 2 leaves the 2 characters of "10". Without a
  // bracket that unsigned subtraction would wrap, which the test before it prevents.
  const auto index = text.ends_with(u']') && bracket + 1 < text.size()
                         ? ParseInt32(text.substr(bracket + 1, text.size() - bracket - 2))
                         : ParseInt32(name);
  vml::KVmlColor color;
  color.rgb =
      name.starts_with(u'#') ? ParseHexRgb(name.substr(1)) : kNamedColors.Forward(ToLower(name));
  // Looked up as written, unlike the named colours, because the table has a capital in
  // "windowText".
  color.system = kSystemColors.Forward(name);
  if (index >= 0) color.paletteIndex = *index;
  return color;
}

WStr ColorText(const vml::KVmlColor& color) {
  if (!color.system && !color.rgb) {
    return color.paletteIndex ? IntToText(*color.paletteIndex) : WStr(u"auto");
  }
  // A system colour goes before an rgb value. Names are not restored: "black [8]" comes back as
  // "#000000 [8]".
  WStr text = color.system ? WStr(kSystemColors.Backward(*color.system).value())
                           : u'#' + HexToText(*color.rgb, kRgbDigits);
  if (color.paletteIndex) text += u" [" + IntToText(*color.paletteIndex) + u']';
  return text;
}

std::optional<i32> ParseInt32(WStrView text) {
  const auto value = ParseInt(text);
  if (!value || !std::in_range<i32>(*value)) return std::nullopt;
  return static_cast<i32>(*value);
}

}  // namespace host
