/*
 * Turns the property list of a differential format record into a Dxf. A decoder walks a shared
 * cursor one property at a time: the group functions are asked in turn, and the one that knows the
 * type reads the data and, as a rule, marks the attribute in the mask. Number format and diagonal
 * border are spread over several properties, so they are held aside and joined at the end. A
 * record of the styles part fails as a whole when it overruns, whereas a revision format keeps
 * what came before the first broken property.
 */
#include "filter/core/biff12/xf_props_decoder.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/fill.h"
#include "filter/core/biff12/format_layout.h"
#include "filter/core/imported_styles.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

using Attribute = FormatAttribute;

/// Each Decode function reads the data of a property of its group, and is false for any other.
class KXfPropsDecoder {
 public:
  // The cursor is shared, not copied: it must outlive the decoder, and the caller's loop sees how
  // far each property moved it.
  explicit KXfPropsDecoder(FieldCursor& fields) : fields_(fields) {}

  void DecodeProperty() {
    const auto type = static_cast<XfPropType>(fields_.U16());
    // A claimed size below the header's counts as a bare header, so the subtractions below cannot
    // wrap: a size of 0 gives 0 bytes of data.
    const size_t size = std::max<size_t>(fields_.U16(), dxf_layout::kPropHeaderSize);
    // Has to be worked out before the data is read, since that changes what is left. Once set, it
    // stays set for the whole record.
    runsPast_ |= size - dxf_layout::kPropHeaderSize > fields_.Left();
    if (DecodeFill(type) || DecodeBorder(type) || DecodeAlignment(type) || DecodeFont(type) ||
        DecodeOther(type)) {
      return;
    }
    // Only an unknown property is stepped over by its claimed size, cut to what is left so that
    // the skip itself cannot overrun.
    fields_.Skip(std::min(size - dxf_layout::kPropHeaderSize, fields_.Left()));
  }

  /// Whether a property claimed more than its record holds.
  bool RunsPast() const { return runsPast_; }

  /// Applies what several properties describe together.
  Dxf Finish(const NumberFormatLookup& lookup) {
    // Text carried by the record wins over the id; the lookup runs only for an id that came
    // without any.
    if (numberFormatId_ && numberFormatText_.empty()) numberFormatText_ = lookup(*numberFormatId_);
    return Combine();
  }

  /// A revision has no number formats to look up, and may leave out the directions of a diagonal.
  Dxf FinishRevision() {
    const auto diagonals = FormatMask::Span(Attribute::DiagonalUp, Attribute::DiagonalDown);
    // A visible diagonal with neither direction given is taken as both. A direction given as false
    // counts as given, so nothing is added then.
    if (diagonal_.style != LineStyle::None && !hasDirection_) dxf_.mask.Add(diagonals);
    return Combine();
  }

 private:
  // Hands the format out by move, so a decoder can be finished only once.
  Dxf Combine() {
    if (numberFormatText_.size() > kLongestNumberFormat) Throw(kLimitExceeded);
    // Text without an id is dropped, and so is an id for which no text was found.
    if (numberFormatId_ && !numberFormatText_.empty()) {
      Set(Attribute::NumberFormat, dxf_.numberFormat, numberFormatText_);
    }
    // One line serves both diagonals. It may arrive before or after the directions, so it is
    // copied only here, and dropped when neither is marked.
    if (dxf_.mask.Has(Attribute::DiagonalUp)) dxf_.borders.diagonalUp = diagonal_;
    if (dxf_.mask.Has(Attribute::DiagonalDown)) dxf_.borders.diagonalDown = diagonal_;
    return std::move(dxf_);
  }

  // The value's type plays no part in deducing T, so anything that converts to the field's type
  // can be passed.
  template <class T>
  void Set(FormatAttribute attribute, T& field, std::type_identity_t<T> value) {
    dxf_.mask.Add(attribute);
    field = std::move(value);
  }

  bool ReadFlag() { return Flag{0}.In(fields_.U8()); }

  BorderLine ReadLine() {
    // The data has the colour ahead of the style, the struct the other way round, so the colour is
    // read into a local first.
    const auto color = DecodeBrtColor(fields_, ColorKind::None);
    return {EnumeratorUpTo(LineStyle::Last, fields_.U16()), color};
  }

  bool DecodeFill(XfPropType type) {
    switch (type) {
      case XfPropType::FillPattern: SetPattern(fill_layout::MapFillPattern(fields_.U8(), 0)); break;
      case XfPropType::ForegroundColor: ReadPatternColor(dxf_.fill.foreground); break;
      case XfPropType::BackgroundColor: ReadPatternColor(dxf_.fill.background); break;
      case XfPropType::Gradient: ReadGradient(); break;
      case XfPropType::GradientStop: ReadGradientStop(); break;
      default: return false;
    }
    return true;
  }

  // Starts from a fresh fill, so a pattern has to come before its colours for them to hold.
  void SetPattern(FillKind kind) {
    XlsbFill fill;
    fill.kind = kind;
    if (!fill.IsGradient()) fill.foreground = fill.background = XlsbColor{};
    Set(Attribute::Fill, dxf_.fill, std::move(fill));
  }

  void ReadPatternColor(XlsbColor& field) {
    const auto color = DecodeBrtColor(fields_);
    // The colour is read before this test, so the cursor is past it even when a gradient has no
    // use for it.
    if (dxf_.fill.IsGradient()) return;
    // A colour without a pattern is how a solid fill is usually stored.
    if (!dxf_.mask.Has(Attribute::Fill)) SetPattern(FillKind::Solid);
    // `field` lies inside dxf_.fill and stays valid when SetPattern assigns that fill. A lone
    // background colour thus gives a solid fill with that background.
    Set(Attribute::Fill, field, color);
  }

  void ReadGradient() {
    using namespace fill_layout;
    const u32 gradientType = fields_.U32();
    const auto kind = MapFillPattern(kGradientPattern, gradientType);
    auto gradient = DecodeGradientGeometry(fields_);
    dxf_.mask.Add(Attribute::Fill);
    // By now the geometry is consumed and the fill marked, even for a type beyond the known ones;
    // the kind then stays as it was.
    if (gradientType > kPathGradient) return;
    dxf_.fill.kind = kind;
    dxf_.fill.gradient = std::move(gradient);
  }

  void ReadGradientStop() {
    // Checked before the push, so the list never grows past the limit.
    if (dxf_.fill.gradient.stops.size() == kMostGradientStops) Throw(kLimitExceeded);
    fields_.Skip(sizeof(u16));
    const double position = DecodeStopPosition(fields_);
    dxf_.fill.gradient.stops.push_back({position, DecodeBrtColor(fields_)});
  }

  bool DecodeBorder(XfPropType type) {
    switch (type) {
      case XfPropType::DiagonalBorder: diagonal_ = ReadLine(); break;
      case XfPropType::DiagonalUp: ReadDirection(Attribute::DiagonalUp); break;
      case XfPropType::DiagonalDown: ReadDirection(Attribute::DiagonalDown); break;
      default:
        return DecodeSide(type, dxf_layout::kOuterBorders) ||
               DecodeSide(type, dxf_layout::kInnerBorders);
    }
    return true;
  }

  void ReadDirection(FormatAttribute direction) {
    hasDirection_ = true;
    if (ReadFlag()) dxf_.mask.Add(direction);
  }

  // Finds the side's row by type and writes through its pointer to member. Nothing is read unless
  // a row matches, which lets two tables be tried one after the other.
  bool DecodeSide(XfPropType type, std::span<const dxf_layout::BorderProp> sides) {
    const auto side = std::ranges::find(sides, type, &dxf_layout::BorderProp::type);
    if (side == sides.end()) return false;
    Set(side->attribute, dxf_.borders.*side->line, ReadLine());
    return true;
  }

  bool DecodeAlignment(XfPropType type) {
    auto& alignment = dxf_.alignment;
    switch (type) {
      case XfPropType::HorizontalAlignment:
        Set(Attribute::HorizontalAlignment, alignment.horizontal,
            EnumeratorUpTo(HorizontalAlignment::Distributed, fields_.U8()));
        break;
      case XfPropType::VerticalAlignment:
        Set(Attribute::VerticalAlignment, alignment.vertical,
            EnumeratorUpTo(VerticalAlignment::Distributed, fields_.U8()));
        break;
      case XfPropType::ReadingOrder:
        Set(Attribute::ReadingOrder, alignment.readingOrder,
            EnumeratorUpTo(ReadingOrder::RightToLeft, fields_.U8()));
        break;
      case XfPropType::Indent:
        Set(Attribute::Indent, alignment.indent, xf_layout::ClampIndent(fields_.U16()));
        break;
      case XfPropType::Rotation: Set(Attribute::Rotation, alignment.rotation, fields_.U8()); break;
      case XfPropType::Wrap: Set(Attribute::Wrap, alignment.wrap, ReadFlag()); break;
      case XfPropType::ShrinkToFit:
        Set(Attribute::ShrinkToFit, alignment.shrinkToFit, ReadFlag());
        break;
      default: return false;
    }
    return true;
  }

  bool DecodeFont(XfPropType type) {
    using namespace font_layout;
    auto& font = dxf_.font;
    switch (type) {
      case XfPropType::FontColor:
        Set(Attribute::FontColor, font.color, DecodeBrtColor(fields_, ColorKind::None));
        break;
      case XfPropType::Underline:
        Set(Attribute::Underline, font.underline, UnderlineOf(static_cast<u8>(fields_.U16())));
        break;
      case XfPropType::Script:
        Set(Attribute::Script, font.script, EnumeratorUpTo(FontScript::Subscript, fields_.U16()));
        break;
      case XfPropType::FontHeight:
        Set(Attribute::FontHeight, font.height, static_cast<u16>(fields_.U32()));
        break;
      case XfPropType::FontWeight: {
        const u16 weight = fields_.U16();
        // The mask covers only the bold flag; what ExtraWeight gives has no attribute of its own.
        Set(Attribute::Bold, font.bold, weight >= kBoldWeight);
        font.weight = ExtraWeight(weight);
        break;
      }
      case XfPropType::Italic: Set(Attribute::Italic, font.italic, ReadFlag()); break;
      case XfPropType::Strikeout: Set(Attribute::Strikeout, font.strikeout, ReadFlag()); break;
      case XfPropType::FontCharset: Set(Attribute::FontCharset, font.charset, fields_.U8()); break;
      case XfPropType::FontFamily: Set(Attribute::FontFamily, font.family, fields_.U8()); break;
      case XfPropType::FontName: ReadFontName(); break;
      case XfPropType::FontScheme: ReadFontScheme(); break;
      default: return false;
    }
    return true;
  }

  void ReadFontName() {
    const WStr name = fields_.ReadLPWideString();
    if (!name.empty())
      Set(Attribute::FontName, dxf_.font.name, name.substr(0, XlsbFont::kLongestName));
  }

  void ReadFontScheme() {
    const auto scheme = EnumeratorUpTo(FontScheme::Minor, fields_.U8());
    // Scheme and name share one attribute, so either marks the font name as given. None is passed
    // over and does not clear a scheme read earlier.
    if (scheme != FontScheme::None) Set(Attribute::FontName, dxf_.font.scheme, scheme);
  }

  bool DecodeOther(XfPropType type) {
    switch (type) {
      // Held until the end, because text and id may come in either order.
      case XfPropType::NumberFormatText: numberFormatText_ = fields_.ReadLPWideString(); break;
      case XfPropType::NumberFormatId: numberFormatId_ = fields_.U16(); break;
      case XfPropType::Locked: Set(Attribute::Locked, dxf_.locked, ReadFlag()); break;
      case XfPropType::Hidden: Set(Attribute::Hidden, dxf_.hidden, ReadFlag()); break;
      default: return false;
    }
    return true;
  }

  FieldCursor& fields_;
  Dxf dxf_;
  BorderLine diagonal_;
  bool hasDirection_ = false;
  WStr numberFormatText_;
  std::optional<u32> numberFormatId_;
  bool runsPast_ = false;
};

// Works on copies, so the caller's cursor stays put. A throwaway decoder reads the property as the
// real one would, and the copy tells whether that overran.
bool StartsWithWholeProperty(FieldCursor fields) {
  FieldCursor header = fields;
  header.Skip(sizeof(u16));
  // Must be refused here, as DecodeProperty would raise the size to that of a header and go on.
  if (header.U16() < dxf_layout::kPropHeaderSize) return false;
  KXfPropsDecoder trial(fields);
  trial.DecodeProperty();
  return !fields.Overran();
}

}  // namespace

std::optional<Dxf> DecodeXfProps(FieldCursor fields, const KImportedStyles& styles) {
  return DecodeXfProps(fields, [&](u32 id) { return WStr(styles.GetNumberFormatText(id)); });
}

std::optional<Dxf> DecodeXfProps(FieldCursor fields, const NumberFormatLookup& lookup) {
  // Taken through a copy before the flags are skipped, so that it spans the whole body and leaves
  // `fields` at its start.
  const ByteView body = FieldCursor(fields).Rest();
  // The flags, and a reserved word.
  fields.Skip(2 * sizeof(u16));
  KXfPropsDecoder decoder(fields);
  // Running out of data ends the loop too: a count of 5 with two whole properties present gives
  // those two and no failure.
  for (u16 left = fields.U16(); left > 0 && !fields.AtEnd(); --left) decoder.DecodeProperty();
  if (fields.Overran()) return std::nullopt;
  // What was read of a record whose property runs past its end, or that holds more than its
  // properties, is written anew, since the next reader of those bytes would find them damaged.
  const bool keepsBody = !decoder.RunsPast() && fields.AtEnd();
  Dxf format = decoder.Finish(lookup);
  if (keepsBody) format.asRead.assign(body.begin(), body.end());
  return format;
}

void ListDxf(DxfListAsRead& list, ByteView record, const std::optional<Dxf>& format) {
  const bool hasNumberFormat = format && format->mask.Has(Attribute::NumberFormat);
  // The record goes in even when it could not be decoded; an empty view stands for no number
  // format.
  list.Add(record, hasNumberFormat ? WStrView(format->numberFormat) : WStrView());
}

std::optional<Dxf> DecodeListedDxf(const DxfListAsRead& list, u32 place) {
  // The id is ignored, since the list holds the text for this very place.
  auto format = DecodeXfProps(FieldCursor(list.Record(place)),
                              [&](u32) { return WStr(list.NumberFormat(place)); });
  if (format) format->listedAt = place;
  return format;
}

Dxf ParseRevisionDxf(FieldCursor fields) {
  fields.Skip(2 * sizeof(u16));
  KXfPropsDecoder decoder(fields);
  // Each property is read twice, first on trial and then for real, so a broken one never reaches
  // the format.
  for (u16 left = fields.U16(); left > 0 && StartsWithWholeProperty(fields); --left) {
    decoder.DecodeProperty();
  }
  return decoder.FinishRevision();
}

}  // namespace xlsb
