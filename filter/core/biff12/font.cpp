/*
 * Turns the body of BrtFont into an XlsbFont, reading the fields in stored order over a default
 * font.
 */
#include "filter/core/biff12/font.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/format_layout.h"

namespace xlsb {

XlsbFont InitDefaultFont() {
  constexpr u16 kTenPoints = 200;
  constexpr u8 kSimplifiedChinese = 134;
  XlsbFont font;
  font.height = kTenPoints;
  font.charset = kSimplifiedChinese;
  font.name = u"宋体";
  return font;
}

XlsbFont DecodeBrtFont(FieldCursor fields) {
  using namespace font_layout;
  // Of this default, the name remains when the stored one is empty; the height and the character
  // set are overwritten below.
  XlsbFont font = InitDefaultFont();
  font.height = fields.U16();
  const u16 flags = fields.U16();
  // The whole word is kept beside the six members, since it may hold bits that none of them stands
  // for.
  font.flagsAsRead = flags;
  font.italic = kItalic.In(flags);
  font.strikeout = kStrikeout.In(flags);
  font.outline = kOutline.In(flags);
  font.shadow = kShadow.In(flags);
  font.condense = kCondense.In(flags);
  font.extend = kExtend.In(flags);
  const u16 weight = fields.U16();
  font.bold = weight >= kBoldWeight;
  // A weight of 700 gives bold and 0 here, 400 gives 0 without bold, and 600 stays 600 without
  // bold.
  font.weight = ExtraWeight(weight);
  font.script = EnumeratorUpTo(FontScript::Subscript, fields.U16());
  font.underline = UnderlineOf(fields.U8());
  // Of the family and the character set, Windows knows more values than the format lists.
  font.family = fields.U8();
  font.charset = fields.U8();
  font.unusedByteAsRead = fields.U8();
  font.color = DecodeBrtColor(fields, ColorKind::None, SystemColors::Kept);
  font.scheme = EnumeratorUpTo(FontScheme::Minor, fields.U8());
  const WStr name = fields.ReadXLWideString();
  if (!name.empty()) font.name = name.substr(0, XlsbFont::kLongestName);
  return font;
}

}  // namespace xlsb
