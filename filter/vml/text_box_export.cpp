#include "filter/vml/text_box_export.h"

#include <algorithm>

#include "filter/vml/text_words.h"
#include "sdk/styles.h"

namespace xlsb {
namespace {

using drawing::TextFrame;
using drawing::TextOrientation;
using vml::LayoutFlow;

vml::KVmlTextRunPr ApplyRunFormat(const IStyles& styles, const XlsbFont& font) {
  vml::KVmlTextRunPr run{
      .typeFace = font.name,
      .size = font.height,
      .bold = font.bold,
      .italic = font.italic,
      .deleteLine = font.strikeout,
      .subScript = font.script == FontScript::Subscript,
      .supScript = font.script == FontScript::Superscript,
      .underline = kRunUnderlines.Backward(font.underline).value_or(vml::RunUnderline::None),
  };
  if (font.color.kind == ColorKind::Indexed) {
    // A colour of the palette stays one, so that it follows the book's palette.
    run.color.paletteIndex = font.color.value;
  } else if (font.color.IsExplicit()) {
    run.color.rgb = styles.ColorToRgb(font.color, ColorRole::Text) & ~argb::kAlpha.Mask();
  }
  return run;
}

/// A carriage return ends a paragraph, and is not written.
void AppendPiece(vml::KVmlTextBlock& block, WStrView text, const vml::KVmlTextRunPr& properties) {
  while (!text.empty()) {
    const auto line = text.substr(0, text.find(u'\r'));
    auto& runs = block.paras.back().runs;
    if (line.empty()) {
      block.paras.emplace_back();
    } else if (!runs.empty() && runs.back().properties == properties) {
      // A break within a run splits it in the frame, and the file had it as one.
      runs.back().text += line;
    } else {
      runs.push_back({WStr(line), properties});
    }
    text.remove_prefix(std::max<size_t>(line.size(), 1));
  }
}

void FillParagraphs(const IStyles& styles, const TextFrame& frame, vml::KVmlTextBlock& block) {
  const WStrView text = frame.text;
  block.paras.emplace_back();
  size_t start = 0;
  const XlsbFont* font = &frame.font;
  for (const auto& run : frame.runs) {
    const auto end = std::clamp<size_t>(run.start, start, text.size());
    AppendPiece(block, text.substr(start, end - start), ApplyRunFormat(styles, *font));
    start = end;
    font = &run.font;
  }
  AppendPiece(block, text.substr(start), ApplyRunFormat(styles, *font));
}

vml::KVmlTextBoxStyle BoxStyleOf(const TextFrame& frame, TextPlace place) {
  vml::KVmlTextBoxStyle style{
      .textAnchor = TextAnchorOf(place, frame.orientation),
      .direction = kTextDirections.Backward(frame.direction).value(),
      .fitShapeToText = frame.fit == drawing::TextFit::ShapeToText,
      .fitTextToShape = frame.fit == drawing::TextFit::TextToShape,
  };
  if (frame.orientation != TextOrientation::Horizontal) style.flow = LayoutFlow::Vertical;
  if (frame.orientation == TextOrientation::Upward) style.flowAlt = LayoutFlow::BottomToTop;
  if (frame.orientation == TextOrientation::Stacked) style.flowAlt = LayoutFlow::TopToBottom;
  return style;
}

void FillTextInsets(const TextFrame& frame, vml::KVmlShape& target) {
  target.insetMode = frame.insets ? vml::InsetMode::Custom : vml::InsetMode::Auto;
  if (!frame.insets || *frame.insets == kVmlInsets) return;
  const auto length = [](i64 emu) { return vml::MUnit{static_cast<double>(emu), vml::Unit::Emu}; };
  const auto& [left, top, right, bottom] = *frame.insets;
  target.MakeTextbox().inset = {length(left), length(top), length(right), length(bottom)};
}

}  // namespace

void FillTextBox(const IStyles& styles, const drawing::AbstractShape& shape,
                 vml::KVmlShape& target) {
  // Of a shape that was read: its client data places the text, and the box stated no anchor.
  const bool statesNoAnchor = target.textbox && target.textbox->style.textAnchor == 0;
  if (!shape.textFrame || target.spt == vml::spt::kNoText) {
    target.textbox.reset();
    return;
  }
  const auto& frame = *shape.textFrame;
  const TextPlace place{kHAligns.Backward(frame.alignment).value(),
                        kVAligns.Backward(frame.anchoring).value()};
  auto& clientData = target.MakeClientData();
  clientData.hAlign = place.horizontal;
  clientData.vAlign = place.vertical;
  target.MakeShapeStyle().wrapsText = frame.wrap;
  FillTextInsets(frame, target);

  auto& box = target.MakeTextbox();
  box.style = BoxStyleOf(frame, place);
  if (statesNoAnchor) box.style.textAnchor = 0;
  auto& block = box.blocks.emplace_back();
  block.align = place.horizontal;
  // The text of a comment is in the comments part.
  if (!shape.comment) FillParagraphs(styles, frame, block);
}

}  // namespace xlsb
