/*
 * Writes the format of a change as a list of properties inside a format collection of its own. The
 * encoder goes through the format's attributes and adds a property only where the mask names the
 * attribute, so what the change did not touch stays out. WriteRevisionDxf wraps the result in the
 * begin and end records, and the log writer calls it for cell and format changes alike.
 */
#include "filter/revision/revision_dxf.h"

#include "filter/core/biff12/format_layout.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/writer/style_tables.h"
#include "filter/writer/writer_env.h"
#include "filter/writer/xf_props.h"
#include "sdk/styles.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using Attribute = FormatAttribute;
using Prop = XfPropType;

/// Unlike a format of the styles part, that of a change holds an attribute that has its default
/// value too: the change may be the return to it.
class KRevisionDxfEncoder {
 public:
  KRevisionDxfEncoder(KXlsbWriterEnv& env, const Dxf& format)
      : tables_(env.StyleTables()), styles_(env.Book().Get<IStyles>()), format_(format) {}

  // Meant to be called once for each encoder, as every call adds to the same list. The reference
  // it returns is good only as long as the encoder lives.
  const KXfPropList& Encode() {
    AddFont();
    // An id that no format of the styles part defines would name nothing.
    const auto numberFormat =
        Has(Attribute::NumberFormat) ? tables_.FindNumFmtId(format_.numberFormat) : std::nullopt;
    if (numberFormat) props_.AddNumFmtXfProps(format_.numberFormat, *numberFormat);
    if (Has(Attribute::Fill)) props_.EncodeDxfFill(format_.fill);
    AddAlignment();
    AddBorders();
    AddByte(Attribute::Locked, Prop::Locked, format_.locked);
    AddByte(Attribute::Hidden, Prop::Hidden, format_.hidden);
    return props_;
  }

 private:
  bool Has(FormatMask attributes) const { return format_.mask.Has(attributes); }

  void AddByte(Attribute attribute, Prop type, auto value) {
    // The mask decides, not the value. If a change turned italics off, the mask has Italic and the
    // value is false, and the property is still written; without the mask bit, even true is left
    // out.
    if (Has(attribute)) props_.AddByte(type, value);
  }

  void AddWord(Attribute attribute, Prop type, auto value) {
    if (Has(attribute)) props_.AddWord(type, value);
  }

  void AddFont() {
    const auto& font = format_.font;
    // A change names the font that it gave, whatever the theme's is now.
    if (Has(Attribute::FontName)) {
      // An empty name means that the font comes from the theme, so the name that its scheme stands
      // for now is looked up and written out.
      props_.AddText(Prop::FontName,
                     font.name.empty() ? styles_.SchemeFontName(font.scheme) : font.name);
    }
    if (Has(Attribute::FontColor)) props_.AddColor(Prop::FontColor, font.color);
    AddWord(Attribute::Bold, Prop::FontWeight, font_layout::WeightOf(font.bold));
    AddWord(Attribute::Underline, Prop::Underline, font_layout::UnderlineToXlsb(font.underline));
    AddByte(Attribute::Italic, Prop::Italic, font.italic);
    AddByte(Attribute::Strikeout, Prop::Strikeout, font.strikeout);
    AddWord(Attribute::Script, Prop::Script, font.script);
    AddByte(Attribute::FontCharset, Prop::FontCharset, font.charset);
    AddByte(Attribute::FontFamily, Prop::FontFamily, font.family);
    if (Has(Attribute::FontHeight)) props_.AddDword(Prop::FontHeight, font.height);
    if (font.scheme != FontScheme::None)
      AddByte(Attribute::FontName, Prop::FontScheme, font.scheme);
  }

  void AddAlignment() {
    const auto& alignment = format_.alignment;
    AddByte(Attribute::HorizontalAlignment, Prop::HorizontalAlignment, alignment.horizontal);
    AddByte(Attribute::VerticalAlignment, Prop::VerticalAlignment, alignment.vertical);
    AddByte(Attribute::Rotation, Prop::Rotation, alignment.rotation);
    AddWord(Attribute::Indent, Prop::Indent, alignment.indent);
    if (alignment.readingOrder != ReadingOrder::ByContext) {
      AddByte(Attribute::ReadingOrder, Prop::ReadingOrder, alignment.readingOrder);
    }
    AddByte(Attribute::Wrap, Prop::Wrap, alignment.wrap);
    AddByte(Attribute::ShrinkToFit, Prop::ShrinkToFit, alignment.shrinkToFit);
  }

  void AddBorders() {
    const auto& borders = format_.borders;
    // The table ties each side's attribute to its property and its member of the borders, so one
    // loop serves them all.
    for (const auto& side : dxf_layout::kOuterBorders) {
      if (Has(side.attribute)) props_.AddBorderXfProp(side.type, borders.*side.line);
    }
    const bool up = Has(Attribute::DiagonalUp);
    if (!up && !Has(Attribute::DiagonalDown)) return;
    // One property holds the line for both directions, and the two flags below say which are
    // meant. If the mask has both, the line of diagonalUp is the one written.
    props_.AddBorderXfProp(Prop::DiagonalBorder, up ? borders.diagonalUp : borders.diagonalDown);
    AddByte(Attribute::DiagonalUp, Prop::DiagonalUp, true);
    AddByte(Attribute::DiagonalDown, Prop::DiagonalDown, true);
  }

  KStyleTables& tables_;
  const IStyles& styles_;
  const Dxf& format_;
  // Must stay below styles_: members are initialized in the order of their declaration, and this
  // one takes styles_ as its argument.
  KXfPropList props_{styles_};
};

}  // namespace

void WriteRevisionDxf(KXlsbWriterEnv& env, KXlsbRecordWriter& out,
                      const std::optional<Dxf>& format) {
  // No format means no records at all, not an empty collection. The caller's flags have to tell a
  // reader which formats follow.
  if (!format) return;
  // The collection holds exactly one format, hence the count of 1.
  out.BeginRecord(BrtBeginDXFs).U32(1).EndRecord();
  out.BeginRecord(BrtDXF).U16(0);
  // The temporary encoder lives until the end of this statement, which is long enough for WriteTo
  // to use the list inside it. Keeping the list in a reference for a later statement would leave
  // it dangling.
  KRevisionDxfEncoder(env, *format).Encode().WriteTo(out);
  out.EndRecord();
  out.WriteEmptyRecord(BrtEndDXFs);
}

}  // namespace xlsb
