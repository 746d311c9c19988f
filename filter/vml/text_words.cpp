/*
 * Converts between the anchor number of a VML text box and a pair of alignments, in both
 * directions, through one table indexed by that number. A horizontal box uses the anchor's own
 * row; for a turned box, Pick takes another number from that row. Reading and writing have
 * separate numbers, because some pairs are written as a near anchor and do not read back the same.
 */
#include "filter/vml/text_words.h"

#include <algorithm>

namespace xlsb {
namespace {

using drawing::TextOrientation;
using H = vml::HAlign;
using V = vml::VAlign;

/// What an anchor is in a box whose lines run upward, and in one whose lines run downward.
struct Turned {
  u8 upward;
  u8 downward;
};

struct TextAnchor {
  TextPlace place;
  Turned read;
  // Left with Justify, row 16, is written as 1 in a horizontal box, which reads back as Left with
  // Center.
  u8 writtenHorizontal;
  Turned written;
};

// By the number of the anchor. Those from 6 to 9 align baselines, and are only read.
constexpr TextAnchor kTextAnchors[] = {
    {{H::Left, V::Top}, {2, 10}, 0, {10, 2}},
    {{H::Left, V::Center}, {5, 3}, 1, {3, 5}},
    {{H::Left, V::Bottom}, {12, 0}, 2, {0, 12}},
    {{H::Center, V::Top}, {1, 11}, 3, {11, 1}},
    {{H::Center, V::Center}, {4, 4}, 4, {4, 4}},
    {{H::Center, V::Bottom}, {11, 1}, 5, {1, 11}},
    {{H::Left, V::Top}, {6, 6}, 0, {}},
    {{H::Left, V::Bottom}, {7, 7}, 0, {}},
    {{H::Left, V::Top}, {8, 8}, 0, {}},
    {{H::Left, V::Bottom}, {9, 9}, 0, {}},
    {{H::Right, V::Top}, {0, 12}, 10, {12, 0}},
    {{H::Right, V::Center}, {3, 5}, 11, {5, 3}},
    {{H::Right, V::Bottom}, {10, 2}, 12, {2, 10}},
    {{H::Justify, V::Top}, {16, 18}, 13, {11, 1}},
    {{H::Justify, V::Center}, {17, 17}, 14, {4, 4}},
    {{H::Justify, V::Bottom}, {18, 16}, 15, {1, 11}},
    {{H::Left, V::Justify}, {15, 13}, 1, {0, 2}},
    {{H::Center, V::Justify}, {14, 14}, 4, {1, 1}},
    {{H::Right, V::Justify}, {13, 15}, 11, {2, 0}},
    {{H::Justify, V::Justify}, {19, 19}, 14, {1, 1}},
    {{H::Distributed, V::Justify}, {28, 28}, 22, {1, 1}},
    {{H::Distributed, V::Top}, {24, 26}, 21, {11, 1}},
    {{H::Distributed, V::Center}, {25, 25}, 22, {4, 4}},
    {{H::Distributed, V::Bottom}, {26, 24}, 23, {1, 11}},
    {{H::Left, V::Distributed}, {23, 21}, 1, {21, 23}},
    {{H::Center, V::Distributed}, {22, 22}, 4, {22, 22}},
    {{H::Right, V::Distributed}, {21, 23}, 11, {23, 21}},
    {{H::Distributed, V::Distributed}, {27, 27}, 22, {22, 22}},
    {{H::Justify, V::Distributed}, {20, 20}, 14, {22, 22}},
};

u8 Pick(TextOrientation orientation, u8 horizontal, Turned turned) {
  if (orientation == TextOrientation::Horizontal) return horizontal;
  return orientation == TextOrientation::Upward ? turned.upward : turned.downward;
}

}  // namespace

TextPlace PlaceOfTextAnchor(u8 anchor, TextOrientation orientation) {
  if (anchor >= std::size(kTextAnchors)) return {};
  // Anchor 0 in an upward box leads to row 2, Left with Bottom; TextAnchorOf finds that row and
  // writes its upward number, 0 again.
  return kTextAnchors[Pick(orientation, anchor, kTextAnchors[anchor].read)].place;
}

// The search stops at the first row of a pair, so rows 6 to 9, which repeat the pairs of rows 0
// and 2, are not chosen.
u8 TextAnchorOf(TextPlace place, TextOrientation orientation) {
  // Every pair of alignments has its row.
  const auto& anchor = *std::ranges::find(kTextAnchors, place, &TextAnchor::place);
  return Pick(orientation, anchor.writtenHorizontal, anchor.written);
}

}  // namespace xlsb
