/*
 * Turns the style, insets and HTML content of a text box element into a KVmlTextbox and writes
 * such a model back. TakeTextBox removes from the element what it reads, and WriteTextBox merges
 * the model with the style entries that stayed behind. On reading, TextReader walks the tree and
 * hands each child a copy of the run format gathered so far; on writing, AppendBlock, AppendRun
 * and AppendFormat nest elements to the same effect. The mapping tables serve both directions.
 */
#include "host/vml/text_box.h"

#include <algorithm>
#include <utility>

#include "host/vml/css.h"
#include "host/vml/markup.h"
#include "platform/mapping.h"
#include "platform/text.h"

namespace host {
namespace {

using vml::KVmlTextRunPr;
using vml::LayoutFlow;

// Read forward when parsing and backward when writing. CssOf calls value() on the backward result,
// so each LayoutFlow a model can hold needs a row here.
constexpr auto kFlows = MakeMapping<WStrView, LayoutFlow>({
    {u"horizontal", LayoutFlow::Horizontal},
    {u"vertical", LayoutFlow::Vertical},
    {u"vertical-ideographic", LayoutFlow::VerticalIdeographic},
    {u"bottom-to-top", LayoutFlow::BottomToTop},
    {u"top-to-bottom", LayoutFlow::TopToBottom},
});

constexpr auto kAligns = MakeMapping<WStrView, vml::HAlign>({
    {u"left", vml::HAlign::Left},
    {u"center", vml::HAlign::Center},
    {u"right", vml::HAlign::Right},
    {u"justify", vml::HAlign::Justify},
});

// The order of the rows is the order of nesting on writing: a bold superscript run gets sup inside
// b. AppendFormat passes data() on as a C string, so the names have to be literals.
constexpr auto kEmphases = MakeMapping<std::string_view, bool KVmlTextRunPr::*>({
    {"b", &KVmlTextRunPr::bold},
    {"i", &KVmlTextRunPr::italic},
    {"s", &KVmlTextRunPr::deleteLine},
    {"sub", &KVmlTextRunPr::subScript},
    {"sup", &KVmlTextRunPr::supScript},
});

constexpr vml::MUnit kSideInset{0.1, vml::Unit::Inch};
constexpr vml::MUnit kEndInset{0.05, vml::Unit::Inch};

constexpr WStrView kDoubleUnderlineClass = u"font4";
constexpr WStrView kSpaceRun = u"mso-spacerun";
constexpr char16_t kNoBreakSpace = u'\u00A0';
constexpr WStrView kWhiteSpace = u" \t\r\n";

CssStyle StyleOf(pugi::xml_node element) { return CssStyle(TextOf(element, "style")); }

template <class Number>
std::optional<Number> NumberOf(pugi::xml_attribute attribute) {
  // A missing attribute reads as empty text. A number that does not fit the field is dropped, not
  // cut off: 256 as a charset gives none, where a bare cast to u8 would give 0.
  const auto value = ParseInt(FromUtf8(attribute.value()));
  if (!value || !std::in_range<Number>(*value)) return std::nullopt;
  return static_cast<Number>(*value);
}

// Overwrites only what this element states, so a font inside another keeps the outer one's face or
// size where it is silent.
void ReadFont(pugi::xml_node font, KVmlTextRunPr& run) {
  if (const auto face = font.attribute("face")) run.typeFace = FromUtf8(face.value());
  if (const auto color = font.attribute("color")) run.color = ParseColor(FromUtf8(color.value()));
  if (const auto charset = NumberOf<u8>(font.attribute("charset"))) run.charset = charset;
  run.size = NumberOf<u16>(font.attribute("size")).value_or(run.size);
  run.pitchFamily = NumberOf<u8>(font.attribute("family")).value_or(run.pitchFamily);
}

/// The writer of a part folds its lines: white space around a line end stands for one space, or
/// for none at the start of a paragraph.
WStr Unfolded(WStrView text, bool atParagraphStart) {
  // With a line end in the gap, "a \r\n  b" becomes "a b", and "\r\n  b" at the start of a
  // paragraph becomes "b". A gap without a line end keeps its full length.
  WStr result;
  while (!text.empty()) {
    const auto gap = text.substr(0, text.find_first_not_of(kWhiteSpace));
    const auto word =
        text.substr(gap.size(), text.find_first_of(kWhiteSpace, gap.size()) - gap.size());
    if (gap.find(u'\n') == WStrView::npos) {
      result += gap;
    } else if (!atParagraphStart || !result.empty()) {
      result += u' ';
    }
    result += word;
    text.remove_prefix(gap.size() + word.size());
  }
  return result;
}

/// Collects the blocks, paragraphs and runs of a text box's HTML.
class TextReader {
 public:
  std::vector<vml::KVmlTextBlock> Read(pugi::xml_node box) && {
    ReadChildren(box, {});
    return std::move(blocks_);
  }

 private:
  struct Scope {
    KVmlTextRunPr run;
    bool inSpaceRun = false;
  };

  void ReadChildren(pugi::xml_node parent, const Scope& scope) {
    for (const auto child : parent.children()) {
      if (child.type() == pugi::node_element) {
        ReadElement(child, scope);
      } else {
        ReadText(FromUtf8(child.value()), scope);
      }
    }
  }

  // The scope comes by value: what this element changes reaches its descendants and not its
  // siblings.
  void ReadElement(pugi::xml_node element, Scope scope) {
    const auto name = ToUtf8(ToLower(FromUtf8(element.name())));
    if (name == "div") {
      blocks_.push_back(
          {kAligns.Forward(StyleOf(element).Take(u"text-align").value_or(u"")), {{}}});
    } else if (name == "br") {
      // Paragraph() comes first because it makes a block if there is none, which back() in the
      // next line needs. The format at the break goes to the end of the paragraph it closes.
      Paragraph().endParaRunPr = scope.run;
      blocks_.back().paras.emplace_back();
    } else if (name == "font") {
      ReadFont(element, scope.run);
    } else if (name == "u") {
      const bool twice = TextOf(element, "class") == kDoubleUnderlineClass;
      scope.run.underline = twice ? vml::RunUnderline::Double : vml::RunUnderline::Single;
    } else if (const auto emphasis = kEmphases.Forward(name)) {
      scope.run.*emphasis.value() = true;
    } else if (StyleOf(element).Take(kSpaceRun)) {
      scope.inSpaceRun = true;
    }
    ReadChildren(element, scope);
  }

  void ReadText(WStrView markup, const Scope& scope) {
    // The test for no blocks has to precede Paragraph(), which would create one. So an indented
    // line break ahead of the first block folds to nothing and leaves neither block nor run.
    auto text = Unfolded(markup, blocks_.empty() || Paragraph().runs.empty());
    // No-break spaces are not in kWhiteSpace, so unfolding has left their number as it was.
    if (scope.inSpaceRun) std::ranges::replace(text, kNoBreakSpace, u' ');
    if (!text.empty()) Paragraph().runs.push_back({std::move(text), scope.run});
  }

  // Text ahead of the first div lands in a block without alignment. Each block is made with one
  // empty paragraph, so back() has something to return.
  vml::KVmlTextPara& Paragraph() {
    if (blocks_.empty()) blocks_.push_back({std::nullopt, {{}}});
    return blocks_.back().paras.back();
  }

  std::vector<vml::KVmlTextBlock> blocks_;
};

// "1in" alone changes the first length and keeps 0.05, 0.1 and 0.05 inch for the others. An entry
// that ParseLength cannot read keeps its default too, and a fifth is ignored.
std::array<vml::MUnit, 4> ParseInset(WStrView text) {
  std::array inset{kSideInset, kEndInset, kSideInset, kEndInset};
  const auto lengths = Split(text, u',');
  for (size_t i = 0; i < std::min(lengths.size(), inset.size()); ++i) {
    inset[i] = ParseLength(lengths[i]).value_or(inset[i]);
  }
  return inset;
}

// An absent entry stays apart from a false one, so that CssOf writes only what was stated.
std::optional<bool> TakeBool(CssStyle& css, WStrView name) {
  const auto text = css.Take(name);
  return text ? std::optional(ParseVmlBool(*text)) : std::nullopt;
}

vml::KVmlTextBoxStyle TakeBoxStyle(CssStyle& css) {
  vml::KVmlTextBoxStyle style;
  if (const auto word = css.Take(u"layout-flow")) {
    style.flow = kFlows.Forward(*word).value_or(style.flow);
    // What goes without saying stays said, while the text runs so.
    if (style.flow == LayoutFlow::Horizontal) css.Add(u"layout-flow", *word);
  }
  style.flowAlt = kFlows.Forward(css.Take(u"mso-layout-flow-alt").value_or(u""));
  const bool byContext = css.TakeIf(u"mso-direction-alt", u"auto");
  const auto direction = css.Take(u"direction");
  if (EqualsNoCase(direction.value_or(u""), u"rtl")) {
    style.direction = vml::TextDir::RightToLeft;
  } else {
    if (!byContext) style.direction = vml::TextDir::LeftToRight;
    // Left to right goes without saying, also beside the direction by context, which overrules
    // it; said, it stays said while the text does not turn.
    if (direction) css.Add(u"direction", *direction);
  }
  style.fitShapeToText = TakeBool(css, u"mso-fit-shape-to-text");
  style.fitTextToShape = TakeBool(css, u"mso-fit-text-to-shape");
  return style;
}

// Writes nothing for horizontal flow or for left to right, so an entry that TakeBoxStyle put back
// into the element's style is not yet present here and can return in its own spelling.
CssStyle CssOf(const vml::KVmlTextBoxStyle& style) {
  CssStyle css;
  if (style.flow != LayoutFlow::Horizontal) {
    css.Add(u"layout-flow", kFlows.Backward(style.flow).value());
  }
  if (style.flowAlt) css.Add(u"mso-layout-flow-alt", kFlows.Backward(*style.flowAlt).value());
  if (style.direction == vml::TextDir::RightToLeft) css.Add(u"direction", u"RTL");
  if (style.direction == vml::TextDir::Context) css.Add(u"mso-direction-alt", u"auto");
  if (style.fitShapeToText) css.Add(u"mso-fit-shape-to-text", VmlBoolText(*style.fitShapeToText));
  if (style.fitTextToShape) css.Add(u"mso-fit-text-to-shape", VmlBoolText(*style.fitTextToShape));
  return css;
}

/// The innermost of the elements that give a run its look. A run that states no font has none.
pugi::xml_node AppendFormat(pugi::xml_node block, const KVmlTextRunPr& run) {
  auto element = block;
  // Empty text and 0 stand for not stated, but the charset is an optional: a charset of 0 is
  // written, a size of 0 is not.
  if (!run.typeFace.empty() || run.size != 0 || run.color || run.charset || run.pitchFamily != 0) {
    element = block.append_child("font");
    if (!run.typeFace.empty()) SetAttribute(element, "face", run.typeFace);
    if (run.size != 0) SetAttribute(element, "size", IntToText(run.size));
    if (run.color) SetAttribute(element, "color", ColorText(*run.color));
    if (run.charset) SetAttribute(element, "charset", IntToText(*run.charset));
    if (run.pitchFamily != 0) SetAttribute(element, "family", IntToText(run.pitchFamily));
  }
  for (const auto& [name, emphasis] : kEmphases.rows) {
    if (run.*emphasis) element = element.append_child(name.data());
  }
  if (run.underline != vml::RunUnderline::None) element = element.append_child("u");
  if (run.underline == vml::RunUnderline::Double) {
    SetAttribute(element, "class", kDoubleUnderlineClass);
  }
  return element;
}

void AppendPlainText(pugi::xml_node parent, WStrView text) {
  if (!text.empty()) parent.append_child(pugi::node_pcdata).set_value(ToUtf8(text).c_str());
}

/// Readers fold several spaces into one, unless they are marked.
void AppendLine(pugi::xml_node parent, WStrView line) {
  for (size_t start; (start = line.find(u"  ")) != WStrView::npos;) {
    // Spaces that run to the end of the line have no end to find, hence the limit. "a   b" with
    // three spaces gives a, a span of two no-break spaces and one plain space, then b; ReadText
    // makes three plain spaces of the span again.
    const auto end = std::min(line.find_first_not_of(u' ', start), line.size());
    AppendPlainText(parent, line.substr(0, start));
    auto span = parent.append_child("span");
    SetAttribute(span, "style", WStr(kSpaceRun) + u":yes");
    AppendPlainText(span, WStr(end - start - 1, kNoBreakSpace) + u' ');
    line.remove_prefix(end);
  }
  AppendPlainText(parent, line);
}

// The break goes inside the format elements, so that "x\ny" is read back as two paragraphs whose
// runs share the format.
void AppendRun(pugi::xml_node block, const vml::KVmlTextRun& run) {
  auto format = AppendFormat(block, run.properties);
  bool first = true;
  for (const auto line : Split(run.text, u'\n')) {
    if (!std::exchange(first, false)) format.append_child("br");
    AppendLine(format, line);
  }
}

void AppendBlock(pugi::xml_node box, const vml::KVmlTextBlock& block) {
  auto element = box.append_child("div");
  if (const auto align = block.align ? kAligns.Backward(*block.align) : std::nullopt) {
    SetAttribute(element, "style", u"text-align:" + WStr(*align));
  }
  for (const auto& paragraph : block.paras) {
    if (&paragraph != &block.paras.front()) element.append_child("br");
    for (const auto& run : paragraph.runs) AppendRun(element, run);
  }
  // To a reader of HTML an empty-element tag would only open the block.
  if (!element.first_child()) element.append_child(pugi::node_pcdata);
}

}  // namespace

vml::KVmlTextbox TakeTextBox(pugi::xml_node element) {
  vml::KVmlTextbox box;
  auto css = StyleOf(element);
  box.style = TakeBoxStyle(css);
  SetAttribute(element, "style", css.Text());
  if (auto inset = TakeAttribute(element, "inset")) {
    box.inset = ParseInset(*inset);
    box.insetAsSpelt = std::move(*inset);
  }
  box.blocks = TextReader().Read(element);
  element.remove_children();
  return box;
}

void WriteTextBox(const vml::KVmlTextbox& box, pugi::xml_node element) {
  auto css = CssOf(box.style);
  // The model's entries are there first, so the rest fills in only the names they leave out.
  // Taking the attribute also removes it, so no style remains if both are empty.
  css.AddMissing(CssStyle(TakeAttribute(element, "style").value_or(u"")));
  if (const auto style = css.Text(); !style.empty()) SetAttribute(element, "style", style);
  // The old spelling serves only while it still means the same lengths: "1in" returns as "1in",
  // but once the model's inset has changed, all four lengths are written.
  if (box.inset && !box.insetAsSpelt.empty() && ParseInset(box.insetAsSpelt) == *box.inset) {
    SetAttribute(element, "inset", box.insetAsSpelt);
  } else if (box.inset) {
    WStr text;
    for (const auto length : *box.inset) text += (text.empty() ? u"" : u",") + LengthText(length);
    SetAttribute(element, "inset", text);
  }
  for (const auto& block : box.blocks) AppendBlock(element, block);
}

}  // namespace host
