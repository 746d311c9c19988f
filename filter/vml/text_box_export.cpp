#include "filter/vml/text_box_export.h"

#include <algorithm>

#include "filter/vml/text_box_import.h"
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
    run.color = vml::KVmlColor{.paletteIndex = font.color.value};
  } else if (font.color.IsExplicit()) {
    run.color = vml::KVmlColor{.rgb = styles.ColorToRgb(font.color, ColorRole::Text) &
                                      ~argb::kAlpha.Mask()};
  } else if (font.color.kind == ColorKind::Automatic) {
    run.color = vml::KVmlColor{};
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
  const XlsbFont* font = &*frame.font;
  for (const auto& run : frame.runs) {
    const auto end = std::clamp<size_t>(run.start, start, text.size());
    AppendPiece(block, text.substr(start, end - start), ApplyRunFormat(styles, *font));
    start = end;
    font = &*run.font;
  }
  AppendPiece(block, text.substr(start), ApplyRunFormat(styles, *font));
}

/// A block as it was read. A line break that lies within a run of the file stays in it, so that
/// the run is written as one element again.
vml::KVmlTextBlock CopyBlock(const vml::KVmlTextBlock& read) {
  vml::KVmlTextBlock block{.align = read.align};
  block.paras.emplace_back();
  for (const auto& paragraph : read.paras) {
    auto& runs = block.paras.back().runs;
    if (&paragraph != &read.paras.front()) {
      const auto* previous = &paragraph - 1;
      const auto& breakIn = previous->endParaRunPr;
      if (!runs.empty() && (!breakIn || *breakIn == runs.back().properties)) {
        runs.back().text += u'\n';
      } else {
        block.paras.emplace_back();
      }
    }
    for (const auto& run : paragraph.runs) {
      auto& current = block.paras.back().runs;
      const bool continues = !current.empty() && current.back().text.ends_with(u'\n') &&
                             current.back().properties == run.properties;
      if (continues) {
        current.back().text += run.text;
      } else {
        current.push_back(run);
      }
    }
  }
  return block;
}

/// A box that does not fit is not said to.
std::optional<bool> StatedFit(bool fits) { return fits ? std::optional(true) : std::nullopt; }

/// An anchor at the top left is not stated.
std::optional<u8> StatedAnchor(u8 anchor) {
  return anchor == 0 ? std::nullopt : std::optional(anchor);
}

vml::KVmlTextBoxStyle BoxStyleOf(const TextFrame& frame, TextPlace place) {
  vml::KVmlTextBoxStyle style{
      .textAnchor = StatedAnchor(TextAnchorOf(place, frame.orientation)),
      .direction = kTextDirections.Backward(frame.direction).value(),
      .fitShapeToText = StatedFit(frame.fit == drawing::TextFit::ShapeToText),
      .fitTextToShape = StatedFit(frame.fit == drawing::TextFit::TextToShape),
  };
  if (frame.orientation != TextOrientation::Horizontal) style.flow = LayoutFlow::Vertical;
  if (frame.orientation == TextOrientation::Upward) style.flowAlt = LayoutFlow::BottomToTop;
  if (frame.orientation == TextOrientation::Stacked) style.flowAlt = LayoutFlow::TopToBottom;
  return style;
}

/// A box that was read without a mode keeps stating none while its margins are the usual ones. A
/// box that was read keeps its inset, in the units it was given in, while the margins are those it
/// states, or while it is automatic and the inset has no say.
void FillTextInsets(const TextFrame& frame, const std::optional<vml::KVmlTextbox>& read,
                    vml::KVmlShape& target) {
  const bool keepsInset = read && read->inset &&
                          (target.insetMode == vml::InsetMode::Auto
                               ? !frame.insets
                               : frame.insets.value_or(kVmlInsets) == StatedInsets(*read));
  if (keepsInset) {
    target.MakeTextbox().inset = read->inset;
    target.MakeTextbox().insetAsSpelt = read->insetAsSpelt;
  }
  if (read && !target.insetMode && !frame.insets) return;
  target.insetMode = frame.insets ? vml::InsetMode::Custom : vml::InsetMode::Auto;
  if (keepsInset) return;
  if (!frame.insets || *frame.insets == kVmlInsets) return;
  const auto length = [](i64 emu) { return vml::MUnit{static_cast<double>(emu), vml::Unit::Emu}; };
  const auto& [left, top, right, bottom] = *frame.insets;
  target.MakeTextbox().inset = {length(left), length(top), length(right), length(bottom)};
}

/// Where the text of a box that was read sits: its client data says so, or else its anchor does.
TextPlace PlaceAsRead(const vml::KVmlTextbox& box, const vml::KVmlShape& target) {
  if (target.clientData) return {target.clientData->hAlign, target.clientData->vAlign};
  return PlaceOfTextAnchor(box.style.textAnchor.value_or(0), OrientationOf(box.style));
}

/// The host's text is still the one that the box was read with, in the same fonts.
bool HoldsTextAsRead(const TextFrame& frame, const vml::KVmlTextbox& box) {
  const auto read = BuildRichText(box);
  return frame.text == read.text && frame.font == read.font &&
         std::ranges::equal(frame.runs, read.runs, [](const auto& one, const auto& other) {
           return one.start == other.start && one.font == other.font;
         });
}

}  // namespace

void FillTextBox(const IStyles& styles, const drawing::AbstractShape& shape,
                 vml::KVmlShape& target) {
  const auto read = std::exchange(target.textbox, std::nullopt);
  if (!shape.textFrame || target.spt == vml::spt::kNoText) return;
  const auto& frame = *shape.textFrame;
  const TextPlace place{kHAligns.Backward(frame.alignment).value(),
                        kVAligns.Backward(frame.anchoring).value()};
  // A box that was read keeps its anchor while its text sits where it did, and the paragraphs of
  // its blocks, each with its own alignment, while the text is the same.
  const bool placedAsRead = read && PlaceAsRead(*read, target) == place &&
                            OrientationOf(read->style) == frame.orientation;
  auto& clientData = target.MakeClientData();
  clientData.hAlign = place.horizontal;
  clientData.vAlign = place.vertical;
  target.MakeShapeStyle().wrapsText = frame.wrap;
  FillTextInsets(frame, read, target);

  auto& box = target.MakeTextbox();
  box.style = BoxStyleOf(frame, place);
  // Where the box of a shape that was read stated no anchor, its client data places the text.
  if (placedAsRead || (read && !read->style.textAnchor)) {
    box.style.textAnchor = read->style.textAnchor;
  }
  if (read && FitOf(read->style) == frame.fit) {
    box.style.fitShapeToText = read->style.fitShapeToText;
    box.style.fitTextToShape = read->style.fitTextToShape;
  }
  if (placedAsRead && !shape.comment && HoldsTextAsRead(frame, *read)) {
    for (const auto& block : read->blocks) box.blocks.push_back(CopyBlock(block));
    return;
  }
  auto& block = box.blocks.emplace_back();
  block.align = place.horizontal;
  // The text of a comment is in the comments part.
  if (!shape.comment) FillParagraphs(styles, frame, block);
}

}  // namespace xlsb
