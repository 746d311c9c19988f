#include "filter/core/biff12/border.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/format_layout.h"

namespace xlsb {
namespace {

using namespace border_layout;

BorderLine DecodeBorderSide(FieldCursor& fields) {
  const auto style = EnumeratorUpTo(LineStyle::Last, fields.U8());
  fields.Skip(1);
  // A side without a line names a colour all the same, most often the system's.
  return {style, DecodeBrtColor(fields, ColorKind::None, SystemColors::Kept)};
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
  // A diagonal in no direction is not drawn, but keeps its colour.
  if (!kDiagonalDown.In(flags) && !kDiagonalUp.In(flags))
    borders.diagonalDown.color = diagonal.color;
  return borders;
}

void EncodeBrtBorder(FieldWriter& out, const Borders& borders, const IStyles& styles) {
  const bool up = borders.diagonalUp.style != LineStyle::None;
  const bool down = borders.diagonalDown.style != LineStyle::None;
  const auto& diagonal = down || !up ? borders.diagonalDown : borders.diagonalUp;
  out.U8(kDiagonalDown.If(down) | kDiagonalUp.If(up));
  for (const auto& side : {borders.top, borders.bottom, borders.left, borders.right, diagonal}) {
    out.U8(side.style).Zeros(1).Write(EncodeColor(side.color, styles, WithRgb::Yes));
  }
}

}  // namespace xlsb
