/*
 * Keeps a book's fonts, number formats, cell formats and named styles in tables that hand out
 * small indexes. Pack takes a cell format apart into the places of its parts, a hash table keeps
 * the packed records, and Unpack puts a format together again on reading. Formats of cells and of
 * styles lie in two such tables but share the pools of parts. The constructor fills place 0 with
 * the Normal style and the plain format that names it, and SetDefaultFont counts on that. A style
 * has to be added before a format names it.
 */
#include "host/workbook/styles.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "host/workbook/book.h"
#include "host/workbook/theme.h"
#include "platform/result.h"
#include "platform/text.h"

namespace host {
namespace {

constexpr u32 kBlack = 0xFF000000;
constexpr u32 kWhite = 0xFFFFFFFF;

CellStyle NormalStyle() {
  constexpr u16 kElevenPoints = 220;
  constexpr u8 kSwissFamily = 2;
  constexpr u32 kThemeText = 1;
  CellStyle normal;
  normal.name = u"Normal";
  normal.builtIn = BuiltInStyle{};
  normal.category = StyleCategory::GoodBadAndNeutral;
  XlsbCellFormat format;
  format.mask = FormatMask::Span(FormatAttribute::Locked, FormatAttribute::FontName);
  XlsbFont& font = format.font;
  font.name = u"Calibri";
  font.scheme = FontScheme::Minor;
  font.height = kElevenPoints;
  font.family = kSwissFamily;
  font.color = XlsbColor::Theme(kThemeText);
  normal.format = std::move(format);
  return normal;
}

void CheckId(u32 id, u32 count) {
  if (id >= count) Throw(E_INVALIDARG);
}

/// Moves the lightness towards black or white, and keeps the hue and the saturation.
u32 Tinted(u32 color, double tint) {
  // Leaves the colour untouched, alpha included; any other tint gives an opaque colour.
  if (tint == 0) return color;
  constexpr double kFull = 255;
  const double red = argb::kRed.In(color) / kFull;
  const double green = argb::kGreen.In(color) / kFull;
  const double blue = argb::kBlue.In(color) / kFull;
  const double lightness = (std::min({red, green, blue}) + std::max({red, green, blue})) / 2;
  const double tinted = tint < 0 ? lightness * (1 + tint) : std::lerp(lightness, 1.0, tint);
  const auto fullChroma = [](double at) { return 1 - std::abs(2 * at - 1); };
  // The distance of the channels from the lightness shrinks or grows with the room there is at the
  // new lightness. Pure red with tint 0.5 goes from lightness 0.5 to 0.75 and gets scale 0.5, so
  // red stays 255 and the others become 128. Black and white have no room, and the test keeps them
  // from dividing by zero.
  const double scale = fullChroma(lightness) > 0 ? fullChroma(tinted) / fullChroma(lightness) : 0;
  const auto channel = [&](double value) {
    const double moved = std::clamp(tinted + (value - lightness) * scale, 0.0, 1.0);
    return static_cast<u32>(std::lround(moved * kFull));
  };
  return argb::Opaque(channel(red), channel(green), channel(blue));
}

std::vector<std::optional<XlsbColor::AsRead>> SpellingsOf(const XlsbFont& font) {
  return {font.color.asRead};
}

std::vector<std::optional<XlsbColor::AsRead>> SpellingsOf(const XlsbFill& fill) {
  std::vector spellings = {fill.foreground.asRead, fill.background.asRead};
  for (const auto& stop : fill.gradient.stops) spellings.push_back(stop.color.asRead);
  return spellings;
}

std::vector<std::optional<XlsbColor::AsRead>> SpellingsOf(const Borders& borders) {
  return {borders.left.color.asRead,          borders.right.color.asRead,
          borders.top.color.asRead,           borders.bottom.color.asRead,
          borders.diagonalUp.color.asRead,    borders.diagonalDown.color.asRead,
          borders.innerVertical.color.asRead, borders.innerHorizontal.color.asRead};
}

template <class Part>
bool SpeltBefore(const Part& a, const Part& b) {
  // The parts' own order decides first, so equal parts that differ only in spelling sort next to
  // each other and are still told apart.
  if (a != b) return a < b;
  return SpellingsOf(a) < SpellingsOf(b);
}

}  // namespace

bool Styles::SpelledLess::operator()(const XlsbFont& a, const XlsbFont& b) const {
  return SpeltBefore(a, b);
}

bool Styles::SpelledLess::operator()(const XlsbFill& a, const XlsbFill& b) const {
  return SpeltBefore(a, b);
}

bool Styles::SpelledLess::operator()(const Borders& a, const Borders& b) const {
  return SpeltBefore(a, b);
}

// Gives the slot that holds the format's place, or the free one where it belongs. The table must
// not be empty and its size must be a power of two for the mask to work; at least half of it is
// free, so the search ends. The reference is good until the next Rehash.
u32& Styles::PackedFormats::SlotOf(const PackedFormat& format) {
  // The hash runs over raw bytes, so padding would let equal formats hash differently.
  static_assert(std::has_unique_object_representations_v<PackedFormat>);
  const PackedFormat same = styles_.SamenessOf(format);
  const size_t mask = slots_.size() - 1;
  size_t slot = std::hash<std::string_view>{}(
                    std::string_view(reinterpret_cast<const char*>(&same), sizeof same)) &
                mask;
  while (slots_[slot] != kNoPlace && styles_.SamenessOf(formats_[slots_[slot]]) != same) {
    slot = (slot + 1) & mask;
  }
  return slots_[slot];
}

// A slot depends on the table's size, so the places are all entered afresh.
void Styles::PackedFormats::Rehash(size_t slots) {
  slots_.assign(slots, kNoPlace);
  for (u32 place = 0; place < Size(); ++place) SlotOf(formats_[place]) = place;
}

u32 Styles::PackedFormats::Add(const PackedFormat& format) {
  constexpr size_t kFewestSlots = 64;
  // Growing comes before SlotOf, which would otherwise return a reference into the old table. The
  // first call makes 64 slots; a call that finds 32 formats stored makes 128, as 2 * 33 exceeds
  // 64.
  if (2 * (formats_.size() + 1) > slots_.size()) Rehash(std::max(kFewestSlots, 2 * slots_.size()));
  u32& slot = SlotOf(format);
  if (slot == kNoPlace) {
    slot = Size();
    formats_.push_back(format);
  }
  return slot;
}

void Styles::PackedFormats::Replace(u32 place, const PackedFormat& format) {
  if (SlotOf(format) != kNoPlace) return;
  formats_[place] = format;
  // Emptying just the old format's slot would cut off formats that were pushed past it, so the
  // table is built again at the same size.
  Rehash(slots_.size());
}

Styles::Styles(const Book& book) : book_(book) {
  formatRecords_.Add({});
  const CellStyle normal = NormalStyle();
  // AddStyle returns 0 for this first style, and the plain format names it.
  StyledFormat plain{*normal.format, AddStyle(normal)};
  plain.format.mask = {};
  AddCellFormat(plain);
}

const XlsbFont& Styles::Font(FontId id) const {
  CheckId(id, FontCount());
  return fonts_[id];
}

FontId Styles::AddFont(const XlsbFont& font) {
  // The first font of a scheme gives the scheme its name; later ones do not change it.
  if (font.scheme != FontScheme::None) schemeFontNames_.try_emplace(font.scheme, font.name);
  return fonts_.Add(font);
}

FontId Styles::AddFontCopy(const XlsbFont& font) {
  if (font.scheme != FontScheme::None) schemeFontNames_.try_emplace(font.scheme, font.name);
  return fonts_.AddCopy(font);
}

// The default font stands in three places, which have to change together: font 0, the format of
// the Normal style and cell format 0. The old scheme name is erased while font 0 still tells its
// scheme. SetDefaultCellFormat then passes the new font through AddFont, which records the new
// name.
void Styles::SetDefaultFont(const XlsbFont& font) {
  schemeFontNames_.erase(fonts_[0].scheme);
  fonts_.Replace(0, font);
  XlsbCellFormat normal = *styles_.front().format;
  normal.font = font;
  styles_.front().format = Keep(normal);
  StyledFormat plain = CellFormat(0);
  plain.format.font = font;
  SetDefaultCellFormat(plain);
}

WStrView Styles::SchemeFontName(FontScheme scheme) const {
  const auto found = schemeFontNames_.find(scheme);
  return found != schemeFontNames_.end() ? WStrView(found->second) : WStrView();
}

void Styles::AddNumberFormat(WStrView text, std::optional<u32> fileId) {
  numberFormats_.Add(WStr(text));
  ownNumberFormats_.emplace(text, fileId);
}

bool Styles::IsOwnNumberFormat(WStrView text) const { return ownNumberFormats_.contains(text); }

std::optional<u32> Styles::FileIdOfNumberFormat(WStrView text) const {
  const auto found = ownNumberFormats_.find(text);
  // Gives nothing both for an unknown text and for one added without an id; IsOwnNumberFormat
  // tells them apart.
  return found != ownNumberFormats_.end() ? found->second : std::nullopt;
}

WStrView Styles::BuiltInNumberFormat(u32 id) const {
  const auto found = builtInNumberFormats_.find(id);
  return found != builtInNumberFormats_.end() ? WStrView(found->second) : WStrView();
}

const WStr& Styles::NumberFormat(u32 index) const {
  CheckId(index, NumberFormatCount());
  return numberFormats_[index];
}

StyledFormat Styles::CellFormat(FormatId id) const {
  CheckId(id, CellFormatCount());
  return Unpack(cellFormats_[id]);
}

// Two formats are compared by what SameAs gives for font, fill and borders, not by the places
// themselves. The other fields, the record included, count as they are.
Styles::PackedFormat Styles::SamenessOf(const PackedFormat& packed) const {
  PackedFormat same = packed;
  same.font = formatFonts_.SameAs(packed.font);
  same.fill = formatFills_.SameAs(packed.fill);
  same.borders = formatBorders_.SameAs(packed.borders);
  return same;
}

// An absent optional packs as 0 with its flag false, so equal formats give equal bytes, and a
// value of 0 stays distinct from none.
Styles::PackedFormat Styles::Pack(const StyledFormat& styled) {
  const XlsbCellFormat& format = styled.format;
  return {
      .font = formatFonts_.Add(format.font),
      .fill = formatFills_.Add(format.fill),
      .borders = formatBorders_.Add(format.borders),
      .numberFormat = numberFormats_.Add(format.numberFormat),
      .record = formatRecords_.Add(format.asRead),
      .mask = format.mask,
      .flagsAsRead = format.flagsAsRead.value_or(0),
      .listedAt = format.listedAt.value_or(0),
      .style = styled.style.value_or(0),
      .alignment = format.alignment,
      .builtInNumberFormat = format.builtInNumberFormat,
      .locked = format.locked,
      .hidden = format.hidden,
      .pivotButton = format.pivotButton,
      .quotePrefix = format.quotePrefix,
      .hasFlagsAsRead = format.flagsAsRead.has_value(),
      .hasListedAt = format.listedAt.has_value(),
      .hasStyle = styled.style.has_value(),
  };
}

StyledFormat Styles::Unpack(const PackedFormat& packed) const {
  const auto optional = [](bool has, u32 value) {
    return has ? std::optional(value) : std::nullopt;
  };
  return {
      .format =
          {
              .mask = packed.mask,
              .numberFormat = numberFormats_[packed.numberFormat],
              .builtInNumberFormat = packed.builtInNumberFormat,
              .font = formatFonts_[packed.font],
              .fill = formatFills_[packed.fill],
              .borders = formatBorders_[packed.borders],
              .alignment = packed.alignment,
              .locked = packed.locked,
              .hidden = packed.hidden,
              .pivotButton = packed.pivotButton,
              .quotePrefix = packed.quotePrefix,
              .flagsAsRead = optional(packed.hasFlagsAsRead, packed.flagsAsRead),
              .asRead = formatRecords_[packed.record],
              .listedAt = optional(packed.hasListedAt, packed.listedAt),
          },
      .style = optional(packed.hasStyle, packed.style),
  };
}

// Pack fills only the pool that formats use, so the font is also added here to the list that a
// FontId indexes.
void Styles::AddPartsOf(const XlsbCellFormat& format) {
  AddFont(format.font);
  numberFormats_.Add(format.numberFormat);
}

void Styles::Admit(const StyledFormat& format) {
  // Checked before anything is added, so a bad style id leaves the tables as they were.
  if (format.style) CheckId(*format.style, StyleCount());
  AddPartsOf(format.format);
}

FormatId Styles::AddCellFormat(const StyledFormat& format) {
  Admit(format);
  return cellFormats_.Add(Pack(format));
}

void Styles::SetDefaultCellFormat(const StyledFormat& format) {
  Admit(format);
  cellFormats_.Replace(0, Pack(format));
}

SharedCellFormat Styles::Keep(const XlsbCellFormat& format) {
  return {*this, styleFormats_.Add(Pack({format}))};
}

XlsbCellFormat Styles::FormatAt(u32 place) const { return Unpack(styleFormats_[place]).format; }

const CellStyle& Styles::Style(StyleId id) const {
  CheckId(id, StyleCount());
  return styles_[id];
}

StyleId Styles::AddStyle(const CellStyle& given) {
  const XlsbCellFormat format = *given.format;
  AddPartsOf(format);
  CellStyle style = given;
  style.format = Keep(format);
  // A hidden style gets no slot, so it is not found by name, not replaced, and may share its name
  // with others.
  if (style.hidden) {
    styles_.push_back(std::move(style));
    return StyleCount() - 1;
  }
  constexpr size_t kFewestSlots = 64;
  if (2 * (keyedStyles_ + 1) > styleSlots_.size()) {
    std::vector<StyleSlot> slots(std::max(kFewestSlots, 2 * styleSlots_.size()));
    const size_t mask = slots.size() - 1;
    for (const auto& taken : styleSlots_) {
      if (taken.id == kNoStyleId) continue;
      // The stored hash is used again, so no name has to be put in upper case while growing.
      size_t slot = taken.hash & mask;
      while (slots[slot].id != kNoStyleId) slot = (slot + 1) & mask;
      slots[slot] = taken;
    }
    styleSlots_ = std::move(slots);
  }
  const StyleKey key = KeyOf(style);
  const auto hash = static_cast<u32>(HashOf(key));
  auto& slot = StyleSlotOf(key, hash);
  if (slot.id != kNoStyleId) {
    // A style with the same key is replaced under its old id, so formats that name it follow the
    // new one.
    styles_[slot.id] = std::move(style);
    return slot.id;
  }
  // The count before the push is the new style's id.
  slot = {hash, StyleCount()};
  ++keyedStyles_;
  styles_.push_back(std::move(style));
  return slot.id;
}

Styles::StyleSlot& Styles::StyleSlotOf(const StyleKey& key, u32 hash) {
  const size_t mask = styleSlots_.size() - 1;
  size_t slot = hash & mask;
  // Hashes are compared first, so the key of a stored style is built only when they match.
  while (styleSlots_[slot].id != kNoStyleId &&
         (styleSlots_[slot].hash != hash || KeyOf(styles_[styleSlots_[slot].id]) != key)) {
    slot = (slot + 1) & mask;
  }
  return styleSlots_[slot];
}

Styles::StyleKey Styles::KeyOf(const CellStyle& style) {
  // A built-in style goes by its id and level, whatever its name; other names match without regard
  // to case.
  return style.builtIn ? StyleKey(*style.builtIn) : StyleKey(ToUpper(style.name));
}

size_t Styles::HashOf(const StyleKey& key) {
  if (const auto* name = std::get_if<WStr>(&key)) return std::hash<WStr>{}(*name);
  const auto& builtIn = std::get<BuiltInStyle>(key);
  return ~size_t{0} - (size_t{builtIn.id} << 8 | builtIn.outlineLevel);
}

u32 Styles::UntintedRgb(const XlsbColor& color, ColorRole role) const {
  switch (color.kind) {
    case ColorKind::Rgb: return color.value;
    case ColorKind::Theme: return book_.Get<Theme>().SchemeColor(color.value);
    case ColorKind::Indexed:
      if (color.value < palette_.size()) return argb::kAlpha.Mask() | palette_[color.value];
      // An index beyond the palette gives white for the system background and black otherwise.
      return color.value == kSystemBackground ? kWhite : kBlack;
    case ColorKind::Automatic:
    case ColorKind::None: break;
  }
  return role == ColorRole::FillBackground ? kWhite : kBlack;
}

u32 Styles::ColorToRgb(const XlsbColor& color, ColorRole role) const {
  // The tint comes last and so works on automatic colours too: automatic text with tint 0.5 turns
  // from black to a grey of 128.
  return Tinted(UntintedRgb(color, role), color.tint);
}

}  // namespace host
