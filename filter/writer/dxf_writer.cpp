/*
 * Turns differential formats into BIFF12 records, as a plain list and as an extended list inside a
 * future-record block. Both lists go through WriteDxf, which first asks KeptBody for the bytes
 * that the opened file had and falls back on EncodeDxfBody when they no longer describe the
 * format. A new body is a flags word followed by the property list that KDxfEncoder builds from
 * the format's mask. Number format ids belong to the book being saved, so kept bytes get theirs
 * replaced while the rest stays as it was.
 */
#include "filter/writer/dxf_writer.h"

#include "filter/core/biff12/checked_u16.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/xf_props_decoder.h"
#include "filter/writer/dxf_list.h"
#include "filter/writer/style_tables.h"
#include "filter/writer/writer_env.h"
#include "filter/writer/xf_props.h"
#include "sdk/number_formats.h"
#include "sdk/styles.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using Attribute = FormatAttribute;
using Prop = XfPropType;

constexpr size_t kLongestFontName = 32;

/// Turns the attributes that a format's mask selects into properties.
class KDxfEncoder {
 public:
  // Holds the format by reference, so the format has to outlive the encoder. The property list is
  // built from styles_, which is why styles_ is declared before props_.
  KDxfEncoder(KXlsbWriterEnv& env, const Dxf& format)
      : tables_(env.StyleTables()),
        styles_(env.Book().Get<IStyles>()),
        format_(format),
        props_(styles_) {}

  // Appends to props_ without clearing it, so one encoder serves one call. The reference that it
  // returns lives as long as the encoder.
  const KXfPropList& Encode(DxfKind kind) {
    switch (kind) {
      // Excel offers no alignment or protection for a rule, but keeps what a file gives it.
      case DxfKind::ConditionalFormat: AddCellFormatXfProps(); break;
      // The fill goes in without a look at the mask, unlike in the other kinds that write the
      // format's fill.
      case DxfKind::FillCondition: props_.EncodeDxfFillWithDefaults(format_.fill); break;
      case DxfKind::AutomaticColorCondition: AddAutomaticColorXfProps(); break;
      case DxfKind::TableStyleElement: AddTableStyleXfProps(); break;
      case DxfKind::Complete: AddCellFormatXfProps(); break;
    }
    // The methods above append in an order of their own, such as borders before the font for a
    // table style. Sorting here makes the order in the record independent of that.
    props_.SortByType();
    return props_;
  }

 private:
  bool Has(FormatMask attributes) const { return format_.mask.Has(attributes); }

  void AddConditionalFormatXfProps() {
    AddFontXfProps();
    // The property gets the format's text together with the id that the saved book's style tables
    // give for it.
    if (Has(Attribute::NumberFormat)) {
      props_.AddNumFmtXfProps(format_.numberFormat, tables_.GetNumFmtId(format_.numberFormat));
    }
    if (Has(Attribute::Fill)) props_.EncodeDxfFill(format_.fill);
    if (Has(format_group::kBorders)) AddMaskedBorderXfProps();
  }

  void AddCellFormatXfProps() {
    AddConditionalFormatXfProps();
    AddAlignmentXfProps();
    if (Has(Attribute::Locked)) props_.AddByte(Prop::Locked, format_.locked);
    if (Has(Attribute::Hidden)) props_.AddByte(Prop::Hidden, format_.hidden);
  }

  // A table style element has inner borders where a cell format has diagonals. It gets no number
  // format, Locked or Hidden property, even if the mask selects one.
  void AddTableStyleXfProps() {
    AddTableStyleBorderXfProps();
    AddAlignmentXfProps();
    AddFontXfProps();
    if (Has(Attribute::Fill)) props_.EncodeDxfFill(format_.fill);
  }

  // Reads nothing from the format, so the result is the same for each rule of this kind: a solid
  // pattern, a default-constructed foreground color and the system background.
  void AddAutomaticColorXfProps() {
    props_.AddByte(Prop::FillPattern, FillKind::Solid);
    props_.AddColor(Prop::ForegroundColor, {});
    props_.AddColor(Prop::BackgroundColor, XlsbColor::Indexed(kSystemBackground));
  }

  void AddFontXfProps() {
    using namespace font_layout;
    const XlsbFont& font = format_.font;
    if (Has(Attribute::FontColor)) props_.AddColor(Prop::FontColor, font.color);
    if (Has(Attribute::Bold)) props_.AddWord(Prop::FontWeight, WeightOf(font));
    if (Has(Attribute::Strikeout)) props_.AddByte(Prop::Strikeout, font.strikeout);
    if (Has(Attribute::Italic)) props_.AddByte(Prop::Italic, font.italic);
    if (Has(Attribute::Underline)) props_.AddWord(Prop::Underline, UnderlineToXlsb(font.underline));
    if (Has(Attribute::FontName)) {
      // A name of 40 characters is cut to its first 32, and a shorter one passes whole. An empty
      // name is left out, but the scheme below is still written, since it hangs on the same mask
      // bit.
      const WStrView name = SavedFontName(font, styles_).substr(0, kLongestFontName);
      if (!name.empty()) props_.AddText(Prop::FontName, name);
      props_.AddByte(Prop::FontScheme, font.scheme);
    }
    if (Has(Attribute::FontCharset)) props_.AddByte(Prop::FontCharset, font.charset);
    if (Has(Attribute::FontFamily)) props_.AddByte(Prop::FontFamily, font.family);
    // A mask can select the script while its value is None; no property is written then.
    if (Has(Attribute::Script) && font.script != FontScript::None) {
      props_.AddWord(Prop::Script, font.script);
    }
    if (Has(Attribute::FontHeight)) props_.AddDword(Prop::FontHeight, font.height);
  }

  /// Leaves out what a cell has by default.
  void AddAlignmentXfProps() {
    const Alignment& alignment = format_.alignment;
    // Takes a pointer to member, so that one test serves fields of different types. A property
    // needs both the mask bit and a value other than the default: a selected Wrap that equals
    // Alignment().wrap adds nothing.
    const auto differs = [&](Attribute attribute, auto field) {
      return Has(attribute) && alignment.*field != Alignment().*field;
    };
    const auto addByte = [&](Attribute attribute, Prop type, auto field) {
      if (differs(attribute, field)) props_.AddByte(type, alignment.*field);
    };
    addByte(Attribute::HorizontalAlignment, Prop::HorizontalAlignment, &Alignment::horizontal);
    addByte(Attribute::VerticalAlignment, Prop::VerticalAlignment, &Alignment::vertical);
    addByte(Attribute::Rotation, Prop::Rotation, &Alignment::rotation);
    addByte(Attribute::ReadingOrder, Prop::ReadingOrder, &Alignment::readingOrder);
    addByte(Attribute::Wrap, Prop::Wrap, &Alignment::wrap);
    addByte(Attribute::ShrinkToFit, Prop::ShrinkToFit, &Alignment::shrinkToFit);
    // Kept apart from the calls above because the indent is stored as a word and not as a byte.
    if (differs(Attribute::Indent, &Alignment::indent))
      props_.AddWord(Prop::Indent, alignment.indent);
  }

  // Each row of the layout table names a mask bit, the property to write and the member of Borders
  // that holds the line. A new side therefore needs a row there and no code here.
  void AddSides(std::span<const dxf_layout::BorderProp> sides) {
    for (const auto& side : sides) {
      if (Has(side.attribute)) props_.AddBorderXfProp(side.type, format_.borders.*side.line);
    }
  }

  void AddTableStyleBorderXfProps() {
    AddSides(dxf_layout::kOuterBorders);
    AddSides(dxf_layout::kInnerBorders);
  }

  void AddMaskedBorderXfProps() {
    AddSides(dxf_layout::kOuterBorders);
    const Borders& borders = format_.borders;
    const bool up = Has(Attribute::DiagonalUp);
    const bool down = Has(Attribute::DiagonalDown);
    // Both diagonals share one line property. The upward line is taken if it has a style, else the
    // downward one: with up set to None and down drawn, the property carries the downward line.
    if (up || down) {
      const bool upIsDrawn = borders.diagonalUp.style != LineStyle::None;
      props_.AddBorderXfProp(Prop::DiagonalBorder,
                             upIsDrawn ? borders.diagonalUp : borders.diagonalDown);
    }
    // These two bytes come from the mask and not from the line styles. Both are written whenever
    // this method runs, as 0 for a direction that the mask leaves out.
    props_.AddByte(Prop::DiagonalUp, up);
    props_.AddByte(Prop::DiagonalDown, down);
  }

  KStyleTables& tables_;
  const IStyles& styles_;
  const Dxf& format_;
  KXfPropList props_;
};

/// The formats that a file can give; the writer makes the others from a filter or a sort.
bool CanBeAsRead(DxfKind kind) {
  return kind == DxfKind::ConditionalFormat || kind == DxfKind::TableStyleElement ||
         kind == DxfKind::Complete;
}

/// The file's own id where it is one of the built-in range that the saved book gives no other
/// text, since a save gives out none of those; else the id by which the book knows the text, or
/// the file's own where the book has none for it.
u16 NumFmtIdOf(KXlsbWriterEnv& env, WStrView text, u16 asRead) {
  auto& tables = env.StyleTables();
  const auto& defined = tables.DefinedNumFmts();
  const auto same = defined.find(asRead);
  // The end test has to come first, as there is no entry to compare when the book defines nothing
  // for this id. An id in the built-in range that the book defines with another text falls through
  // to the lookup by text.
  if (asRead < kBuiltinNumberFormatCount && (same == defined.end() || same->second == text)) {
    return asRead;
  }
  return CheckedU16(tables.GetNumFmtId(text, asRead));
}

/// The format's body as it was read, while it still decodes to the format itself, with the id
/// that this book gives its number format.
std::optional<std::vector<u8>> KeptBody(KXlsbWriterEnv& env, const KDxfRecord& record) {
  // An empty result tells WriteDxf to encode the format anew. That happens when there are no
  // bytes, when the kind is one that the writer makes itself, when decoding fails, or when the
  // decoded format differs from the current one.
  const Dxf& format = record.format;
  if (format.asRead.empty() || !CanBeAsRead(record.kind)) return std::nullopt;
  // An id alone gave the text that the format has, or none that the book knew.
  const bool hasNumberFormat = format.mask.Has(Attribute::NumberFormat);
  // The callback ignores the id it is given and answers with the format's current text. A body
  // that identifies its number format by id alone thus does not fail the comparison below because
  // of that id.
  auto decoded = DecodeXfProps(FieldCursor(format.asRead),
                               [&](u32) { return hasNumberFormat ? format.numberFormat : WStr(); });
  if (!decoded) return std::nullopt;
  // Its place in the list is not in its record.
  decoded->listedAt = format.listedAt;
  if (*decoded != format) return std::nullopt;
  std::vector<u8> body = format.asRead;
  if (!hasNumberFormat) return body;
  // The cursor walks the same buffer that the loop patches. This works because an id is
  // overwritten in place and the buffer keeps its size.
  FieldCursor props(body);
  // Two words come before the property count, so the count is at byte 4 and the first property at
  // byte 6.
  props.Skip(2 * sizeof(u16));
  // Stops at the count or when too few bytes remain for another header, whichever comes first.
  for (u16 left = props.U16(); left > 0 && props.Left() >= dxf_layout::kPropHeaderSize; --left) {
    // Offset of the property in the body: with 20 bytes in all and 14 left, it starts at byte 6.
    const size_t start = body.size() - props.Left();
    const auto propType = static_cast<Prop>(props.U16());
    // The stored size includes the header. A smaller value is raised to the header's size, since
    // the subtraction in the skip below is unsigned and would wrap around.
    const size_t size = std::max<size_t>(props.U16(), dxf_layout::kPropHeaderSize);
    // Both the size that the property claims and the bytes that the body really has must leave
    // room for the id.
    if (propType == Prop::NumberFormatId && size >= dxf_layout::kPropHeaderSize + sizeof(u16) &&
        start + dxf_layout::kPropHeaderSize + sizeof(u16) <= body.size()) {
      const u16 asRead =
          FieldCursor(ByteView(body).subspan(start + dxf_layout::kPropHeaderSize)).U16();
      const u16 id = NumFmtIdOf(env, format.numberFormat, asRead);
      // Low byte first, as the cursor reads it: id 300, which is 0x012C, becomes 2C 01.
      body[start + dxf_layout::kPropHeaderSize] = static_cast<u8>(id);
      body[start + dxf_layout::kPropHeaderSize + 1] = static_cast<u8>(id >> 8);
    }
    props.Skip(std::min(size - dxf_layout::kPropHeaderSize, props.Left()));
  }
  return body;
}

void WriteDxf(KXlsbWriterEnv& env, const KDxfRecord& record, RecordType type,
              KXlsbRecordWriter& out) {
  out.BeginRecord(type);
  // A record inside the future block starts with a blank header that BrtDXF does not have. The
  // body after it has the same layout in both.
  if (type != BrtDXF) out.U32(frt_header::kBlank);
  if (const auto body = KeptBody(env, record)) {
    out.Write(*body);
  } else {
    out.Write(EncodeDxfBody(env, record.kind, record.format));
  }
  out.EndRecord();
}

}  // namespace

std::vector<u8> EncodeDxfBody(KXlsbWriterEnv& env, DxfKind kind, const Dxf& format) {
  FieldWriter body;
  body.U16(dxf_layout::kNewBorder.Mask());
  // The encoder is a temporary that lives to the end of this statement, so the list it returns is
  // still valid when WriteTo reads it.
  KDxfEncoder(env, format).Encode(kind).WriteTo(body);
  return {body.Written().begin(), body.Written().end()};
}

void WriteDxfs(KXlsbWriterEnv& env, KXlsbRecordWriter& out) {
  const auto& list = env.Dxfs();
  out.BeginRecord(BrtBeginDXFs).U32(list.Size()).EndRecord();
  for (size_t i = 0; i < list.Size(); ++i) WriteDxf(env, list.Record(i), BrtDXF, out);
  out.WriteEmptyRecord(BrtEndDXFs);
}

void WriteDxf14s(KXlsbWriterEnv& env, KXlsbRecordWriter& out) {
  const auto& list = env.ExtendedDxfs();
  // The test comes before WriteFutureBlock, so that an empty list leaves no empty block behind.
  if (list.Size() == 0) return;
  WriteFutureBlock(out, frt_product::kExcel2010, [&] {
    out.BeginRecord(BrtBeginDxF14s).U32(frt_header::kBlank).U32(list.Size()).EndRecord();
    for (size_t i = 0; i < list.Size(); ++i) WriteDxf(env, list.Record(i), BrtDxf14, out);
    out.WriteEmptyRecord(BrtEndDxf14s);
  });
}

}  // namespace xlsb
