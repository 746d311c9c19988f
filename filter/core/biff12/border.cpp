#include "filter/core/biff12/border.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/format_layout.h"

namespace xlsb {
namespace {

using namespace border_layout;

BorderLine DecodeBorderSide(FieldCursor& fields) {
  const auto style = EnumeratorUpTo(LineStyle::Last, fields.U8());
  fields.Skip(1);
  const auto color = DecodeBrtColor(fields, ColorKind::None);
  return style == LineStyle::None ? BorderLine{} : BorderLine{style, color};
}

}  // namespace

Borders DecodeBrtBorder(FieldCursor fields) {
  const u8 flags = fields.U8();
  Borders borders;
  for (auto* side : {&borders.top, &borders.bottom, &borders.left, &borders.right}) {
    *side = DecodeBorderSide(fields);
  }
  const auto diagonal = DecodeBorderSide(fields);
  if (kDiagonalDown.In(flags)) borders.diagonalDown = diagonal;
  if (kDiagonalUp.In(flags)) borders.diagonalUp = diagonal;
  return borders;
}

void EncodeBrtBorder(FieldWriter& out, const Borders& borders, const IStyles& styles) {
  const bool up = borders.diagonalUp.style != LineStyle::None;
  const bool down = borders.diagonalDown.style != LineStyle::None;
  const auto& diagonal = down ? borders.diagonalDown : borders.diagonalUp;
  out.U8(kDiagonalDown.If(down) | kDiagonalUp.If(up));
  for (const auto& side : {borders.top, borders.bottom, borders.left, borders.right, diagonal}) {
    const auto color = side.style == LineStyle::None ? XlsbColor{} : side.color;
    out.U8(side.style).Zeros(1).Write(EncodeColor(color, styles, WithRgb::Yes));
  }
}

}  // namespace xlsb
