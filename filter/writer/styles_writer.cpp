/*
 * Writes the styles part in two passes over the host's formats. Build first gathers the number
 * formats, fonts, fills and borders in use, because their lists come ahead of the XFs and begin
 * with a count. Write then puts out the lists in their fixed order, and WriteXf looks the same
 * values up again to get their indexes. Those lookups would add a missing value, so whatever an XF
 * uses must already be there from Build, or its index would lie beyond a list that is already
 * written.
 */
#include "filter/writer/styles_writer.h"

#include <array>
#include <unordered_set>

#include "filter/core/biff12/border.h"
#include "filter/core/biff12/checked_u16.h"
#include "filter/core/biff12/color.h"
#include "filter/core/biff12/fill.h"
#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/format_layout.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/builtin_styles.h"
#include "filter/writer/dxf_writer.h"
#include "filter/writer/style_tables.h"
#include "filter/writer/table_style_writer.h"
#include "filter/writer/writer_env.h"
#include "filter/writer/xf_props.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

/// The readers that know the ids of styles.
constexpr u32 kWithIds = frt_product::kVersion.With(0x1102) | ac_version::kHasAlternative.Mask();

/// The colour as the file gave it while it still is the same colour.
Bytes RecentColorBody(const RecentColor& color, const IStyles& styles) {
  // The size is checked before decoding, so a colour made in the host, or bytes of another length,
  // go straight to the plain RGB form.
  if (color.asRead.size() == kBrtColorSize) {
    FieldCursor fields(color.asRead);
    // The bytes as read may name the colour in another way than by RGB. They are kept only while
    // they still resolve to the colour that the host holds now.
    if (styles.ColorToRgb(DecodeBrtColor(fields), ColorRole::Text) == color.argb) {
      return color.asRead;
    }
  }
  const EncodedColor encoded = EncodeColor({ColorKind::Rgb, color.argb}, styles);
  return {encoded.begin(), encoded.end()};
}

// The bytes are copied because the FieldWriter is a local of the caller, while the tables of fills
// and borders keep the body.
Bytes BodyOf(const FieldWriter& fields) {
  return {fields.Written().begin(), fields.Written().end()};
}

// Covers what the format alone decides. The quote prefix and the attribute groups depend on what
// the XF is used for, so WriteXf adds them.
u32 XfFlags(const XlsbCellFormat& format) {
  using namespace xf_layout;
  const Alignment& alignment = format.alignment;
  return kHorizontalAlignment.With(alignment.horizontal) |
         kVerticalAlignment.With(alignment.vertical) | kWrap.If(alignment.wrap) |
         kShrinkToFit.If(alignment.shrinkToFit) | kJustifyLastLine.If(alignment.justifyLastLine) |
         kReadingOrder.With(alignment.readingOrder) | kLocked.If(format.locked) |
         kHidden.If(format.hidden) | kPivotButton.If(format.pivotButton);
}

u32 AttributeGroupFlags(FormatMask mask, bool ofStyle) {
  u32 flags = 0;
  for (const auto& group : xf_layout::kAttributeGroups) {
    // The bit has opposite senses in the two kinds of XF. A cell's is set for a group that the
    // mask has, a style's for one that it lacks. If the mask has just one group, a cell sets that
    // one bit and a style sets all the others.
    flags |= group.flag.If(mask.Has(group.attributes) != ofStyle);
  }
  return flags;
}

// Only line styles are compared, so borders that have colours but no lines still count as having
// none.
bool HasNoLine(const Borders& borders) {
  const BorderLine* sides[] = {
      &borders.left,       &borders.right,        &borders.top,           &borders.bottom,
      &borders.diagonalUp, &borders.diagonalDown, &borders.innerVertical, &borders.innerHorizontal};
  return std::ranges::all_of(sides,
                             [](const BorderLine* side) { return side->style == LineStyle::None; });
}

/// Each style once: in the order that the book keeps, then the others by id.
std::vector<StyleId> ListingOrder(const IStyles& styles) {
  std::vector<bool> listed(styles.StyleCount());
  std::vector<StyleId> order;
  order.reserve(listed.size());
  const auto list = [&](StyleId id) {
    // The book's order may repeat a style or name one that does not exist; both are skipped. With
    // four styles, the order 2, 0, 2, 9 gives 2, 0, 1, 3.
    if (id >= listed.size() || listed[id]) return;
    listed[id] = true;
    order.push_back(id);
  };
  for (const StyleId id : styles.StyleOrder()) list(id);
  for (StyleId id = 0; id < styles.StyleCount(); ++id) list(id);
  return order;
}

}  // namespace

KStylesPartWriter::KStylesPartWriter(KXlsbWriterEnv& env)
    : env_(env),
      host_(env.Book().Get<IStyles>()),
      tables_(env.StyleTables()),
      out_(env.GetWorkbookPart().AddStylesPart()) {}

void KStylesPartWriter::Write() {
  // Must run before the first list is written, since it settles the counts and indexes of them
  // all.
  Build();
  KTableStyleWriter tableStyles(env_, out_);
  out_.WriteEmptyRecord(BrtBeginStyleSheet);
  WriteNumFmts();
  WriteFonts();
  WriteList(BrtBeginFills, BrtFill, BrtEndFills, fills_);
  WriteList(BrtBeginBorders, BrtBorder, BrtEndBorders, borders_);
  WriteCellStyleXfs();
  WriteCellXfs();
  WriteCellStyles();
  WriteDxfs(env_, out_);
  tableStyles.WriteTableStyles();
  WriteColors();
  WriteDxf14s(env_, out_);
  tableStyles.WriteSlicerStyles();
  tableStyles.WriteTimelineStyles();
  out_.WriteEmptyRecord(BrtEndStyleSheet);
  out_.Finish();
}

void KStylesPartWriter::Build() {
  // Excel takes these for granted, whatever the file holds in their places. Where the file holds
  // fills of their kinds there, they are those; else they name the colours that the book's default
  // format names, as a file gives them.
  const StyledFormat plain = host_.CellFormat(0);
  const XlsbCellFormat& normal = plain.format;
  // The first border added gets index 0. The default format's own borders serve if they have no
  // line, which keeps their colours; otherwise plain ones take the place.
  FindOrAddBorder(HasNoLine(normal.borders) ? normal.borders : Borders{});
  const auto listed = host_.ListedFills();
  constexpr std::array kTakenForGranted = {FillKind::None, FillKind::Gray125};
  XlsbFill fill = normal.fill.kind == FillKind::None ? normal.fill : XlsbFill{};
  for (size_t i = 0; i < kTakenForGranted.size(); ++i) {
    fill.kind = kTakenForGranted[i];
    // If a file lists an empty fill and then a solid one, its empty fill takes place 0, a made
    // Gray125 takes place 1, and the solid one follows at 2.
    FindOrAddFill(i < listed.size() && listed[i].kind == fill.kind ? listed[i] : fill);
  }
  // The file's own fills keep their places after those two, each of them, used or not.
  for (size_t i = 0; i < listed.size(); ++i) {
    if (i < kTakenForGranted.size()) {
      // These two are looked up first, so one that was just placed is not added again.
      FindOrAddFill(listed[i]);
    } else {
      FieldWriter fields;
      EncodeBrtFill(fields, listed[i], host_);
      // Added without a lookup, so that equal fills keep separate places. In a file that lists
      // None, Gray125, A, A, the second A is still number 3.
      fills_.AddCopy(BodyOf(fields));
    }
  }
  // Formats of cells and of styles draw on the same lists, so both are gathered. New fills and
  // borders go behind those added above.
  for (FormatId id = 0; id < host_.CellFormatCount(); ++id) AddFormat(host_.CellFormat(id).format);
  for (StyleId id = 0; id < host_.StyleCount(); ++id) AddFormat(*host_.Style(id).format);
}

// The indexes returned here are dropped, since the calls are made for what they add. A new kind of
// lookup in WriteXf needs its counterpart here.
void KStylesPartWriter::AddFormat(const XlsbCellFormat& format) {
  env_.ThrowIfCancelled();
  tables_.UseNumFmt(format);
  tables_.FontIndex(format.font);
  FindOrAddFill(format.fill);
  FindOrAddBorder(format.borders);
}

u32 KStylesPartWriter::FindOrAddFill(const XlsbFill& fill) {
  FieldWriter fields;
  EncodeBrtFill(fields, fill, host_);
  // Entries are compared by their encoded bytes, so two fills that differ in the host but encode
  // alike share one index.
  return fills_.Add(BodyOf(fields));
}

u32 KStylesPartWriter::FindOrAddBorder(const Borders& borders) {
  FieldWriter fields;
  EncodeBrtBorder(fields, borders, host_);
  return borders_.Add(BodyOf(fields));
}

void KStylesPartWriter::WriteList(RecordType begin, RecordType item, RecordType end,
                                  const RecordBodies& bodies) {
  // The count goes out first, so the bodies must not grow any more once their list is begun.
  out_.BeginRecord(begin).U32(bodies.Size()).EndRecord();
  for (u32 i = 0; i < bodies.Size(); ++i) {
    env_.ThrowIfCancelled();
    out_.BeginRecord(item).Write(bodies[i]).EndRecord();
  }
  out_.WriteEmptyRecord(end);
}

void KStylesPartWriter::WriteNumFmts() {
  const auto& formats = tables_.DefinedNumFmts();
  // With no formats to define, the whole list is left out, begin and end records included.
  if (formats.empty()) return;
  out_.BeginRecord(BrtBeginFmts).U32(formats.size()).EndRecord();
  for (const auto& [id, text] : formats) {
    env_.ThrowIfCancelled();
    out_.BeginRecord(BrtFmt).U16(id).WriteXLWideString(text).EndRecord();
  }
  out_.WriteEmptyRecord(BrtEndFmts);
}

void KStylesPartWriter::WriteFonts() {
  const auto& extraFonts = tables_.ExtraFonts();
  out_.BeginRecord(BrtBeginFonts).U32(host_.FontCount() + extraFonts.Size()).EndRecord();
  // The order must match KStyleTables::FontIndex: the host's fonts by id, then the extra ones.
  // With 10 host fonts, the first extra one is number 10.
  for (FontId id = 0; id < host_.FontCount(); ++id) WriteFont(host_.Font(id));
  for (u32 i = 0; i < extraFonts.Size(); ++i) WriteFont(extraFonts[i]);
  if (host_.FontsAreKnown()) {
    WriteAlternative(out_, ac_version::kExtended, [&] { out_.WriteEmptyRecord(BrtKnownFonts); });
  }
  out_.WriteEmptyRecord(BrtEndFonts);
}

void KStylesPartWriter::WriteFont(const XlsbFont& font) {
  using namespace font_layout;
  env_.ThrowIfCancelled();
  // A height below kSmallestHeight is raised to it. Flag bits that the writer does not own are
  // taken from the flags as read.
  out_.BeginRecord(BrtFont)
      .U16(std::max(font.height, kSmallestHeight))
      .U16(KeepUnowned(font.flagsAsRead, kOwnedFlags,
                       kItalic.If(font.italic) | kStrikeout.If(font.strikeout) |
                           kOutline.If(font.outline) | kShadow.If(font.shadow) |
                           kCondense.If(font.condense) | kExtend.If(font.extend)))
      .U16(WeightOf(font))
      .U16(font.script)
      .U8(UnderlineToXlsb(font.underline))
      .U8(font.family)
      .U8(font.charset)
      .U8(font.unusedByteAsRead)
      .Write(EncodeColor(font.color, host_, WithRgb::Yes))
      .U8(font.scheme)
      .WriteXLWideString(SavedFontName(font, host_))
      .EndRecord();
}

void KStylesPartWriter::WriteCellStyleXfs() {
  out_.BeginRecord(BrtBeginCellStyleXFs).U32(host_.StyleCount()).EndRecord();
  for (StyleId id = 0; id < host_.StyleCount(); ++id) {
    // A style's XF stands at the index of its StyleId, which cells give as their parent. A style
    // has no parent itself.
    WriteXf(*host_.Style(id).format, xf_layout::kNoParent, XfUse::Style);
  }
  out_.WriteEmptyRecord(BrtEndCellStyleXFs);
}

void KStylesPartWriter::WriteCellXfs() {
  const auto write = [&](FormatId id, XfUse use) {
    const StyledFormat cell = host_.CellFormat(id);
    // A format without a style gets style 0 as its parent.
    WriteXf(cell.format, cell.style.value_or(0), use);
  };
  const auto& prefixed = tables_.QuotePrefixFormats();
  out_.BeginRecord(BrtBeginCellXFs).U32(host_.CellFormatCount() + prefixed.Size()).EndRecord();
  for (FormatId id = 0; id < host_.CellFormatCount(); ++id) write(id, XfUse::Cell);
  // Repeats the formats that text cells need with a quote prefix, which their own XFs lack. They
  // follow the host's, as KStyleTables::XfIndexForFormat counts them: with 50 formats, the first
  // of these is XF 50.
  for (u32 i = 0; i < prefixed.Size(); ++i) write(prefixed[i], XfUse::QuotePrefixedCell);
  out_.WriteEmptyRecord(BrtEndCellXFs);
}

void KStylesPartWriter::WriteXf(const XlsbCellFormat& format, StyleId parent, XfUse use) {
  env_.ThrowIfCancelled();
  // The record has 16 bits for each of these indexes, hence CheckedU16. The quote prefix is set if
  // the format has it or if this is the prefixed copy, which is otherwise written from the same
  // format.
  out_.BeginRecord(BrtXF)
      .U16(CheckedU16(parent))
      .U16(tables_.UseNumFmt(format))
      .U16(CheckedU16(tables_.FontIndex(format.font)))
      .U16(CheckedU16(FindOrAddFill(format.fill)))
      .U16(CheckedU16(FindOrAddBorder(format.borders)))
      .U8(format.alignment.rotation)
      .U8(format.alignment.indent)
      .U32(KeepUnowned(
          format.flagsAsRead, xf_layout::kOwnedFlags,
          XfFlags(format) |
              xf_layout::kQuotePrefix.If(format.quotePrefix || use == XfUse::QuotePrefixedCell) |
              xf_layout::kGroupsWord.With(AttributeGroupFlags(format.mask, use == XfUse::Style))))
      .EndRecord();
}

void KStylesPartWriter::WriteCellStyles() {
  const BuiltinCellStyles builtins;
  std::unordered_set<u8> takenIds;
  for (StyleId id = 0; id < host_.StyleCount(); ++id) {
    // All ids in use are gathered before the first style is identified, so that a marked style
    // wins wherever it stands. If style 6 carries built-in id 3, style 1 does not get that id just
    // for having its name.
    if (const auto& builtIn = host_.Style(id).builtIn) takenIds.insert(builtIn->id);
  }
  // A style of a built-in name is that built-in style, unless another one is.
  const auto identify = [&](const CellStyle& style) -> std::optional<BuiltInStyle> {
    // A mark that is already there is kept, and a user-defined style without one is not matched by
    // name.
    if (style.builtIn || style.userDefined) return style.builtIn;
    const auto id = builtins.GetBuiltinStyleIdByName(style.name);
    return id && !takenIds.contains(*id) ? std::optional(BuiltInStyle{*id}) : std::nullopt;
  };
  out_.BeginRecord(BrtBeginStyles).U32(host_.StyleCount()).EndRecord();
  for (const StyleId id : ListingOrder(host_)) {
    env_.ThrowIfCancelled();
    const CellStyle& style = host_.Style(id);
    const auto builtIn = identify(style);
    // The id goes in a record of its own just ahead of the style's, wrapped as an alternative for
    // the readers that kWithIds names.
    if (style.id) {
      WriteAlternative(out_, kWithIds,
                       [&] { out_.BeginRecord(BrtUid).Guid(*style.id).EndRecord(); });
    }
    // Styles are listed in the book's order, not by index, so the record names its XF by the
    // StyleId. The outline level is written for outline styles; the others give back the byte that
    // the file had.
    out_.BeginRecord(BrtStyle)
        .U32(id)
        .U16(KeepUnowned(style.flagsAsRead, style_layout::kOwned,
                         style_layout::kBuiltIn.If(builtIn.has_value()) |
                             style_layout::kHidden.If(style.hidden) |
                             style_layout::kCustomized.If(style.customized)))
        .U8(builtIn ? builtIn->id : 0)
        .U8(builtIn && style_layout::IsOutlineStyle(builtIn->id) ? builtIn->outlineLevel
                                                                 : style.levelByteAsRead)
        .WriteXLNullableWideString(style.name)
        .EndRecord();
  }
  out_.WriteEmptyRecord(BrtEndStyles);
}

void KStylesPartWriter::WriteColors() {
  // The first eight entries too are the book's own: a file may give them colours of its choice.
  const Palette& palette = host_.GetPalette();
  const bool paletteChanged = palette != kDefaultPalette;
  const auto recentColors = host_.RecentColors();
  // Without a changed palette or recent colours, no colour records are written. With only one of
  // them, the other's inner list is left out.
  if (!paletteChanged && recentColors.empty()) return;
  out_.WriteEmptyRecord(BrtBeginColorPalette);
  if (paletteChanged) {
    out_.WriteEmptyRecord(BrtBeginIndexedColors);
    // One changed colour is enough to write the whole palette, since an entry is known by its
    // place alone.
    for (const u32 color : palette) {
      out_.BeginRecord(BrtIndexedColor).Write(ArgbToChannels(color)).EndRecord();
    }
    out_.WriteEmptyRecord(BrtEndIndexedColors);
  }
  if (!recentColors.empty()) {
    out_.WriteEmptyRecord(BrtBeginMRUColors);
    for (const auto& color : recentColors) {
      out_.BeginRecord(BrtMRUColor).Write(RecentColorBody(color, host_)).EndRecord();
    }
    out_.WriteEmptyRecord(BrtEndMRUColors);
  }
  out_.WriteEmptyRecord(BrtEndColorPalette);
}

}  // namespace xlsb
