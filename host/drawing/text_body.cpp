// Between the text body of a shape's markup and its text frame.
#include "host/drawing/markup.h"
#include "host/drawing/shape.h"
#include "host/drawing/shape_markup.h"
#include "platform/mapping.h"
#include "platform/text.h"
#include "sdk/drawing_callback.h"

namespace host {
namespace {

using drawing::TextAnchoringType;
using drawing::TextFrame;

// A size in the markup is in hundredths of a point, and a font's in twentieths.
constexpr u32 kSizePerFontUnit = 5;

// Forward leads from the value of the anchor attribute to the model's type, and Backward the other
// way.
constexpr auto kAnchorings = MakeMapping<std::string_view, TextAnchoringType>({
    {"t", TextAnchoringType::Top},
    {"ctr", TextAnchoringType::Center},
    {"b", TextAnchoringType::Bottom},
    {"just", TextAnchoringType::Justify},
    {"dist", TextAnchoringType::Distributed},
});

// A missing bodyPr, a missing anchor and an unknown value all read as Top.
TextAnchoringType AnchoringOf(pugi::xml_node body) {
  return kAnchorings.Forward(ChildNamed(body, "bodyPr").attribute("anchor").value())
      .value_or(TextAnchoringType::Top);
}

/// A colour that came from a book's palette names its place there beside its value.
void ReadPaletteColor(pugi::xml_node properties, XlsbColor& color,
                      drawing::DrawingReadCallback& callback) {
  const auto index = TextAttribute(FirstElement(ChildNamed(properties, "solidFill")),
                                   {xmlns::kDrawing2010, "legacySpreadsheetColorIndex"});
  if (!index.empty()) callback.readPaletteColor(color, index);
}

void ReadFont(pugi::xml_node properties, XlsbFont& font) {
  // A size of 1100 becomes a height of 220, both being 11 points. Without sz the height already in
  // the font stays, while a missing b or i reads as false even if the base style has it set.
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

void WriteAnchoring(pugi::xml_node body, TextAnchoringType anchoring) {
  // An anchoring that already holds is not written, so a body that leaves out the attribute and
  // means Top stays as it is.
  if (anchoring == AnchoringOf(body)) return;
  SetAttribute(ChildNamed(body, "bodyPr"), "anchor", kAnchorings.Backward(anchoring).value_or("t"));
}

// False also when no text was ever read, which makes writeTextBody build the paragraphs of a new
// shape. The shape must have a text frame.
bool HasTextAsRead(const Shape& shape) {
  if (!shape.markup || !shape.markup->text) return false;
  const auto& read = *shape.markup->text;
  return shape.textFrame->text == read.text && shape.textFrame->font == read.font;
}

void ReadParagraph(pugi::xml_node paragraph, TextFrame& frame,
                   drawing::DrawingReadCallback& callback) {
  for (const auto piece : paragraph) {
    const auto name = LocalName(piece);
    // A break inside a paragraph and the end of a paragraph both become a newline, so the runs
    // "ab" and "cd" with a break between them read as two lines.
    if (name == "br") frame.text += u'\n';
    // Only the first field is kept as the link, but the text of later ones is still added below.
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
  // Without a paragraph or its pPr there is a null node to copy, which pugixml ignores.
  paragraph.append_copy(ChildNamed(ChildNamed(body, "p"), "pPr"));
  // A linked frame has its text in a field instead of a plain run, and the field needs its id and
  // type back.
  auto run = paragraph.append_child(frame.linkField ? "a:fld" : "a:r");
  if (frame.linkField) {
    SetAttribute(run, "id", frame.linkField->id);
    SetAttribute(run, "type", frame.linkField->type);
  }
  const auto properties = DescendantNamed(body, "rPr");
  WriteFont(properties ? run.append_copy(properties) : run.append_child("a:rPr"), frame.font);
  // Has to stay the last child of the run, as ReplaceParagraphs finds it by position.
  run.append_child("a:t");
  return paragraph;
}

void ReplaceParagraphs(pugi::xml_node body, const TextFrame& frame) {
  pugi::xml_document scratch;
  // Made before the old paragraphs are removed, since their properties are copied into it. It
  // lives in a scratch document so that it does not become a paragraph of the body itself.
  const auto model = AppendModelParagraph(scratch, body, frame);
  for (const auto child : ElementOf(body).Children()) {
    if (child.LocalName() == "p") body.remove_child(NodeOf(child));
  }
  for (const auto line : Split(frame.text, u'\n')) {
    // The last child of the paragraph is its run, and the last child of that is the a:t that takes
    // the line. Each newline starts a paragraph here, so a break that was read from inside one
    // comes back as a paragraph of its own.
    body.append_copy(model).last_child().last_child().text().set(ToXmlText(line).c_str());
  }
}

}  // namespace
}  // namespace host

drawing::TextFrame drawing::readTextBody(XmlElement element, DrawingReadCallback& callback) {
  const auto body = host::NodeOf(element);
  // The font starts from the base style, and the properties of a single rPr are laid over it. The
  // frame has one font, so differences between runs are not held in it.
  TextFrame frame{.font = callback.getBaseStyle(), .anchoring = host::AnchoringOf(body)};
  const auto properties = host::DescendantNamed(body, "rPr");
  auto& font = frame.font.Edit();
  host::ReadFont(properties, font);
  host::ReadPaletteColor(properties, font.color, callback);
  bool isFirst = true;
  for (const auto paragraph : body) {
    if (host::LocalName(paragraph) != "p") continue;
    // The newline goes between paragraphs, not before the first. An empty paragraph therefore
    // still counts as a line.
    if (!std::exchange(isFirst, false)) frame.text += u'\n';
    host::ReadParagraph(paragraph, frame, callback);
  }
  return frame;
}

void drawing::writeTextBody(XmlElement element, const AbstractShape& shape,
                            const DrawingWriteCallback& callback) {
  const auto body = host::NodeOf(element);
  host::WriteAnchoring(body, callback.validateTxtAnchor(shape.textFrame->anchoring));
  // While text and font are as read, the paragraphs are left alone, which preserves formatting of
  // single runs that the frame cannot express.
  if (!host::HasTextAsRead(host::Shape::Of(shape))) host::ReplaceParagraphs(body, *shape.textFrame);
}
