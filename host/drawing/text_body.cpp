#include "host/drawing/text_body.h"

#include "host/drawing/markup.h"
#include "platform/mapping.h"
#include "platform/text.h"

namespace host {
namespace {

using drawing::TextAnchoringType;
using drawing::TextFrame;

// A size in the markup is in hundredths of a point, and a font's in twentieths.
constexpr u32 kSizePerFontUnit = 5;

constexpr auto kAnchorings = MakeMapping<std::string_view, TextAnchoringType>({
    {"t", TextAnchoringType::Top},
    {"ctr", TextAnchoringType::Center},
    {"b", TextAnchoringType::Bottom},
    {"just", TextAnchoringType::Justify},
    {"dist", TextAnchoringType::Distributed},
});

TextAnchoringType AnchoringOf(pugi::xml_node body) {
  return kAnchorings.Forward(ChildNamed(body, "bodyPr").attribute("anchor").value())
      .value_or(TextAnchoringType::Top);
}

void ReadFont(pugi::xml_node properties, XlsbFont& font) {
  if (const auto size = properties.attribute("sz")) {
    font.height = static_cast<u16>(size.as_uint() / kSizePerFontUnit);
  }
  font.bold = properties.attribute("b").as_bool();
  font.italic = properties.attribute("i").as_bool();
}

void WriteFont(pugi::xml_node properties, const XlsbFont& font) {
  SetOptionalAttribute(properties, "sz", font.height * kSizePerFontUnit);
  SetOptionalAttribute(properties, "b", font.bold);
  SetOptionalAttribute(properties, "i", font.italic);
}

void ReadParagraph(pugi::xml_node paragraph, TextFrame& frame,
                   drawing::DrawingReadCallback& callback) {
  for (const auto piece : paragraph) {
    const auto name = LocalName(piece);
    if (name == "br") frame.text += u'\n';
    if (name == "fld" && !frame.linkField) {
      frame.linkField = callback.readTextBoxFld(ElementOf(piece));
    }
    frame.text += ElementOf(ChildNamed(piece, "t")).Text();
  }
}

/// A paragraph of one empty run, with the properties of the first ones in `body`.
pugi::xml_node AppendModelParagraph(pugi::xml_node parent, pugi::xml_node body,
                                    const TextFrame& frame) {
  auto paragraph = parent.append_child("a:p");
  paragraph.append_copy(ChildNamed(ChildNamed(body, "p"), "pPr"));
  auto run = paragraph.append_child(frame.linkField ? "a:fld" : "a:r");
  if (frame.linkField) {
    SetAttribute(run, "id", frame.linkField->id);
    SetAttribute(run, "type", frame.linkField->type);
  }
  const auto properties = DescendantNamed(body, "rPr");
  WriteFont(properties ? run.append_copy(properties) : run.append_child("a:rPr"), frame.font);
  run.append_child("a:t");
  return paragraph;
}

void ReplaceParagraphs(pugi::xml_node body, const TextFrame& frame) {
  pugi::xml_document scratch;
  const auto model = AppendModelParagraph(scratch, body, frame);
  while (const auto paragraph = ChildNamed(body, "p")) body.remove_child(paragraph);
  for (const auto line : Split(frame.text, u'\n')) {
    body.append_copy(model).last_child().last_child().text().set(ToXmlText(line).c_str());
  }
}

}  // namespace

TextFrame ReadTextBody(pugi::xml_node body, drawing::DrawingReadCallback& callback) {
  TextFrame frame{.font = callback.getBaseStyle(), .anchoring = AnchoringOf(body)};
  ReadFont(DescendantNamed(body, "rPr"), frame.font);
  bool isFirst = true;
  for (const auto paragraph : body) {
    if (LocalName(paragraph) != "p") continue;
    if (!std::exchange(isFirst, false)) frame.text += u'\n';
    ReadParagraph(paragraph, frame, callback);
  }
  return frame;
}

void WriteTextBody(pugi::xml_node body, const TextFrame& frame, const TextFrame* original,
                   const drawing::DrawingWriteCallback& callback) {
  const auto anchoring = callback.validateTxtAnchor(frame.anchoring);
  if (anchoring != AnchoringOf(body)) {
    SetAttribute(ChildNamed(body, "bodyPr"), "anchor",
                 kAnchorings.Backward(anchoring).value_or("t"));
  }
  if (!original || frame.text != original->text || frame.font != original->font) {
    ReplaceParagraphs(body, frame);
  }
}

}  // namespace host
