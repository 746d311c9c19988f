/*
 * Converts the text box of a VML shape into the text frame of a sheet shape. BuildRichText
 * flattens blocks, paragraphs and runs into one string with a list of font changes, and
 * ImportVmlTextBox then adds direction, fit, margins and alignment. Orientation is settled before
 * alignment, and alignment before the automatic margins, because each step reads the one before.
 * The text export uses the same helpers to tell whether a frame still matches what was read, so a
 * change here also affects what is written back.
 */
#include "filter/vml/text_box_import.h"

#include <cmath>

#include "filter/vml/lengths.h"
#include "filter/vml/text_words.h"

namespace xlsb {
namespace {

using drawing::TextAlignment;
using drawing::TextAnchoringType;
using drawing::TextFrame;
using drawing::TextInsets;
using drawing::TextOrientation;
using vml::LayoutFlow;

XlsbFont DefaultRunFont() {
  // Heights count twentieths of a point, so 200 is ten points.
  constexpr u16 kTenPoints = 200;
  constexpr u8 kSimplifiedChinese = 134;
  return {.height = kTenPoints, .charset = kSimplifiedChinese, .name = u"宋体"};
}

/// A colour that is neither a number nor one of the palette is the automatic one.
XlsbColor ColorOf(const vml::KVmlColor& color) {
  // A number wins over a palette index where both are given.
  if (color.rgb) return XlsbColor::Rgb(*color.rgb);
  if (color.paletteIndex) return XlsbColor::Indexed(static_cast<u8>(*color.paletteIndex));
  return XlsbColor::Automatic();
}

XlsbFont ApplyRunFont(const vml::KVmlTextRunPr& run) {
  auto font = DefaultRunFont();
  // A run without a typeface has none, so that it shows in the one that the box gives it.
  font.name = run.typeFace.substr(0, XlsbFont::kLongestName);
  font.charset = run.charset.value_or(font.charset);
  font.family = run.pitchFamily;
  // Zero means that the run states no size, and the default height stays.
  if (run.size != 0) font.height = run.size;
  font.bold = run.bold;
  font.italic = run.italic;
  font.strikeout = run.deleteLine;
  if (run.subScript) font.script = FontScript::Subscript;
  // Superscript is tested last and wins if a run claims both.
  if (run.supScript) font.script = FontScript::Superscript;
  font.underline = kRunUnderlines.Forward(run.underline).value_or(Underline::None);
  // A run that states no colour keeps the default font's colour, which is not the same as stating
  // an automatic one.
  if (run.color) font.color = ColorOf(*run.color);
  return font;
}

void AppendPiece(TextFrame& frame, WStrView text, const vml::KVmlTextRunPr& properties) {
  // The font of the first text belongs to the frame, and later pieces are entered with the offset
  // where they start: "ab" and then "cd" give the frame the first font and one run at 2. While the
  // text is still empty, the next piece replaces the frame's font.
  if (frame.text.empty()) {
    frame.font = ApplyRunFont(properties);
  } else {
    frame.runs.push_back({static_cast<u32>(frame.text.size()), ApplyRunFont(properties)});
  }
  frame.text += text;
}

}  // namespace

/// Paragraphs before the first run add nothing. A line feed has the font that its paragraph ends
/// in.
TextFrame BuildRichText(const vml::KVmlTextbox& box) {
  TextFrame frame{.font = DefaultRunFont()};
  const vml::KVmlTextRunPr* lastRun = nullptr;
  const vml::KVmlTextPara* previous = nullptr;
  for (const auto& block : box.blocks) {
    for (const auto& paragraph : block.paras) {
      // Blocks are joined like paragraphs, so "A" and "B" give "A\nB" even from different blocks.
      // `previous` is set whenever `lastRun` is, since a paragraph with a run has ended by then.
      if (lastRun) AppendPiece(frame, u"\n", previous->endParaRunPr.value_or(*lastRun));
      for (const auto& run : paragraph.runs) {
        AppendPiece(frame, run.text, run.properties);
        // A run without text counts as well, so the paragraph after it begins with a line feed.
        lastRun = &run.properties;
      }
      previous = &paragraph;
    }
  }
  return frame;
}

TextOrientation OrientationOf(const vml::KVmlTextBoxStyle& style) {
  if (style.flow == LayoutFlow::VerticalIdeographic) return TextOrientation::Stacked;
  if (style.flow != LayoutFlow::Vertical) return TextOrientation::Horizontal;
  if (!style.flowAlt) return TextOrientation::Downward;
  // Vertical text with any other stated alternative is stacked; only a missing alternative means
  // downward.
  return style.flowAlt == LayoutFlow::BottomToTop ? TextOrientation::Upward
                                                  : TextOrientation::Stacked;
}

drawing::TextInsets StatedInsets(const vml::KVmlTextbox& box) {
  if (!box.inset) return kVmlInsets;
  // A length that cannot be converted counts as zero, and the rest are rounded to whole EMU.
  const auto emu = [](vml::MUnit length, Axis axis) {
    return ToCoordinate(std::round(MUnitToEmu(length, axis).value_or(0)));
  };
  const auto& [left, top, right, bottom] = *box.inset;
  return {emu(left, Axis::Horizontal), emu(top, Axis::Vertical), emu(right, Axis::Horizontal),
          emu(bottom, Axis::Vertical)};
}

drawing::TextFit FitOf(const vml::KVmlTextBoxStyle& style) {
  using enum drawing::TextFit;
  // A stated `fitShapeToText` decides alone: if it is false, the result is None even where
  // `fitTextToShape` is true.
  if (style.fitShapeToText) return *style.fitShapeToText ? ShapeToText : None;
  return style.fitTextToShape == true ? TextToShape : None;
}

namespace {

void ImportAlignment(const vml::KVmlShape& source, TextFrame& frame) {
  // Client data takes precedence over the anchor in the box style. Without client data the shape
  // must have a text box, and a missing anchor counts as 0, the top left.
  const auto place =
      source.clientData
          ? TextPlace{source.clientData->hAlign, source.clientData->vAlign}
          : PlaceOfTextAnchor(source.textbox->style.textAnchor.value_or(0), frame.orientation);
  frame.alignment = kHAligns.Forward(place.horizontal).value();
  frame.anchoring = kVAligns.Forward(place.vertical).value();
}

/// Only the text of a control can be spread over the height of its box.
void CentreSpreadText(TextFrame& frame) {
  if (frame.orientation != TextOrientation::Horizontal) {
    // Relies on the order of the enum, in which Justify and the values after it are the spread
    // ones. In vertical text the lines are spread across the width, so the alignment is changed
    // and not the anchoring.
    if (frame.alignment >= TextAlignment::Justify) frame.alignment = TextAlignment::Center;
  } else if (frame.anchoring >= TextAnchoringType::Justify) {
    frame.anchoring = TextAnchoringType::Center;
  }
}

/// The margins that an automatic inset stands for: none on the side that the text leaves free.
TextInsets FixedInsets(const TextFrame& frame) {
  constexpr i64 kSide = 27432;
  constexpr i64 kEnd = 18288;
  const i64 end = frame.orientation == TextOrientation::Stacked ? 0 : kEnd;
  // Text at the top left has 27432 on the left, 18288 at the top and 0 on the other two sides.
  // Centred text keeps the margins on both sides.
  return {frame.alignment == TextAlignment::Right ? 0 : kSide,
          frame.anchoring == TextAnchoringType::Bottom ? 0 : end,
          frame.alignment == TextAlignment::Left ? 0 : kSide,
          frame.anchoring == TextAnchoringType::Top ? 0 : end};
}

std::optional<TextInsets> InsetsOf(const vml::KVmlShape& source, bool isComment) {
  if (source.insetMode == vml::InsetMode::Auto) return std::nullopt;
  const auto insets = StatedInsets(*source.textbox);
  // For a comment, null means automatic and nothing else, so even the usual margins are stated in
  // full.
  return isComment || insets != kVmlInsets ? std::optional(insets) : std::nullopt;
}

}  // namespace

void ImportVmlTextBox(const vml::KVmlShape& source, drawing::AbstractShape& shape) {
  if (!source.textbox) return;
  auto frame = BuildRichText(*source.textbox);
  const bool alwaysHasText = source.spt == vml::spt::kTextBox || shape.comment || shape.formControl;
  // An empty box is ignored here, and a frame that the shape already has is not replaced.
  if (frame.text.empty() && !alwaysHasText) return;

  const auto& style = source.textbox->style;
  frame.orientation = OrientationOf(style);
  frame.direction = kTextDirections.Forward(style.direction).value();
  frame.wrap = !source.style || source.style->wrapsText;
  frame.fit = FitOf(style);
  frame.insets = InsetsOf(source, shape.comment.has_value());
  // Reads the orientation set above, and must come before the steps below, which work on the
  // alignment and anchoring it sets.
  ImportAlignment(source, frame);
  // Controls and objects keep spread text as it is, and their automatic margins remain null.
  if (!shape.formControl && !shape.object) {
    CentreSpreadText(frame);
    if (source.insetMode && !frame.insets && !shape.comment) frame.insets = FixedInsets(frame);
  }
  shape.textFrame = std::move(frame);
}

}  // namespace xlsb
