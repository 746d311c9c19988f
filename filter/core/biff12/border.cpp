#include "filter/core/biff12/border.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/format_layout.h"

namespace xlsb {
namespace {

using namespace border_layout;

BorderLine DecodeBorderSide(FieldCursor& fields) {
  const auto style = EnumeratorUpTo(LineStyle::Last, fields.U8());
  const u8 unused = fields.U8();
  // A side without a line names a colour all the same, most often the system's.
  return {style, DecodeBrtColor(fields, ColorKind::None, SystemColors::Kept), unused};
}

}  // namespace

Borders DecodeBrtBorder(FieldCursor fields) {
  const u8 flags = fields.U8();
  Borders borders;
  borders.flagsAsRead = flags;
  for (auto* side : {&borders.top, &borders.bottom, &borders.left, &borders.right}) {
    *side = DecodeBorderSide(fields);
  }
  const auto diagonal = DecodeBorderSide(fields);
  if (kDiagonalDown.In(flags)) borders.diagonalDown = diagonal;
  if (kDiagonalUp.In(flags)) borders.diagonalUp = diagonal;
  // A diagonal in no direction is not drawn, but keeps its line and colour.
  if (!kDiagonalDown.In(flags) && !kDiagonalUp.In(flags)) {
    borders.diagonalDown.color = diagonal.color;
    borders.diagonalDown.unusedByteAsRead = diagonal.unusedByteAsRead;
    borders.undirectedDiagonalAsRead = diagonal.style;
  }
  return borders;
}

void EncodeBrtBorder(FieldWriter& out, const Borders& borders, const IStyles& styles) {
  const bool up = borders.diagonalUp.style != LineStyle::None;
  const bool down = borders.diagonalDown.style != LineStyle::None;
  // A direction without a line draws nothing, and stays as the file gave it, with its colour.
  const u8 readFlags = borders.flagsAsRead.value_or(0);
  const bool readUpOnly = kDiagonalUp.In(readFlags) && !kDiagonalDown.In(readFlags);
  BorderLine diagonal = down || (!up && !readUpOnly) ? borders.diagonalDown : borders.diagonalUp;
  if (!up && !down) diagonal.style = borders.undirectedDiagonalAsRead;
  const u32 owned = up || down ? kDiagonalDown.Mask() | kDiagonalUp.Mask() : 0;
  out.U8(KeepUnowned(borders.flagsAsRead, owned, kDiagonalDown.If(down) | kDiagonalUp.If(up)));
  for (const auto& side : {borders.top, borders.bottom, borders.left, borders.right, diagonal}) {
    out.U8(side.style)
        .U8(side.unusedByteAsRead)
        .Write(EncodeColor(side.color, styles, WithRgb::Yes));
  }
}

}  // namespace xlsb
