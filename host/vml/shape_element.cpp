/*
 * Converts between VML shape elements and the KVmlShape model. CatalogOf tells whether an element
 * is a shape at all, TakeShape reads one into a model, and WriteShape puts a model into an element
 * that may already hold markup, whose other attributes and style properties it leaves in place.
 * The tables at the top serve reading and writing alike, and the id helpers turn names and numbers
 * into ids and back.
 */
#include "host/vml/shape_element.h"

#include "host/vml/client_data.h"
#include "host/vml/css.h"
#include "host/vml/markup.h"
#include "host/vml/outline.h"
#include "host/vml/retained.h"
#include "host/vml/text_box.h"
#include "platform/mapping.h"
#include "platform/text.h"

namespace host {
namespace {

using vml::KVmlShape;
using vml::KVmlShapeStyle;
using vml::ShapeCatalog;

struct ShapeElement {
  ShapeCatalog catalog;
  u32 spt = 0;
};

// The number is the shape type that SptOf falls back on when the element states none, so a bare
// "v:rect" gets 1. It stays 0 for elements that imply no type.
constexpr auto kShapeElements = MakeMapping<std::string_view, ShapeElement>({
    {"v:shape", {ShapeCatalog::Shape}},
    {"v:shapetype", {ShapeCatalog::ShapeType}},
    {"v:group", {ShapeCatalog::Group}},
    {"v:image", {ShapeCatalog::Image, vml::spt::kPictureFrame}},
    {"v:rect", {ShapeCatalog::Primitive, 1}},
    {"v:roundrect", {ShapeCatalog::Primitive, 2}},
    {"v:oval", {ShapeCatalog::Primitive, 3}},
    {"v:arc", {ShapeCatalog::Primitive, 19}},
    {"v:line", {ShapeCatalog::Primitive, 20}},
    {"v:polyline", {ShapeCatalog::Primitive}},
    {"v:curve", {ShapeCatalog::Primitive}},
});

// TakeStyle and WriteStyle both walk this table, so a length that is added here is read and
// written without further code.
constexpr auto kLengths = MakeMapping<WStrView, vml::Length KVmlShapeStyle::*>({
    {u"margin-left", &KVmlShapeStyle::marginLeft},
    {u"margin-top", &KVmlShapeStyle::marginTop},
    {u"margin-right", &KVmlShapeStyle::marginRight},
    {u"margin-bottom", &KVmlShapeStyle::marginBottom},
    {u"width", &KVmlShapeStyle::width},
    {u"height", &KVmlShapeStyle::height},
});

/// What a shape that is placed by them calls its margins.
constexpr auto kLeftTop = MakeMapping<WStrView, WStrView>({
    {u"margin-left", u"left"},
    {u"margin-top", u"top"},
});

constexpr auto kPathFlags = MakeMapping<const char*, std::optional<bool> vml::KVmlPath::*>({
    {"shadowok", &vml::KVmlPath::shadowOk},
    {"o:extrusionok", &vml::KVmlPath::extrusionOk},
    {"strokeok", &vml::KVmlPath::strokeOk},
    {"fillok", &vml::KVmlPath::fillOk},
});

// Looked up by word when reading and by number when writing, so the numbers must stay distinct as
// well as the words.
constexpr auto kTextAnchors = MakeMapping<WStrView, u8>({
    {u"top", 0},
    {u"middle", 1},
    {u"bottom", 2},
    {u"top-center", 3},
    {u"middle-center", 4},
    {u"bottom-center", 5},
    {u"top-baseline", 6},
    {u"bottom-baseline", 7},
    {u"top-center-baseline", 8},
    {u"bottom-center-baseline", 9},
});

constexpr WStrView kShapeIdPrefix = u"_x0000_s";
constexpr WStrView kTypeIdPrefix = u"_x0000_t";

// A character that an id may not hold is spelt "_x0020_".
constexpr WStrView kEscapeStart = u"_x";
constexpr size_t kEscapeDigits = 4;
constexpr size_t kEscapeSize = kEscapeStart.size() + kEscapeDigits + 1;
constexpr int kHexadecimal = 16;

std::optional<char16_t> EscapeAt(WStrView text) {
  if (text.size() < kEscapeSize || !text.starts_with(kEscapeStart)) return std::nullopt;
  const auto unit = ParseInt(text.substr(kEscapeStart.size(), kEscapeDigits), kHexadecimal);
  // The comparison is false for an empty optional too, so this turns down both bad digits and
  // zero. Because of the zero, "_x0000_t75" passes through NameOfId unchanged instead of losing
  // its prefix to a null character.
  if (!(unit > 0) || text[kEscapeSize - 1] != u'_') return std::nullopt;
  return static_cast<char16_t>(*unit);
}

WStr NameOfId(WStrView id) {
  WStr name;
  while (!id.empty()) {
    const auto escaped = EscapeAt(id);
    name += escaped.value_or(id.front());
    id.remove_prefix(escaped ? kEscapeSize : 1);
  }
  return name;
}

WStr IdOfName(WStrView name) {
  constexpr WStrView kForbidden = u"!\"#$%&'()*+,/:;<=>?@[\\]^`{|}~";
  WStr id;
  for (; !name.empty(); name.remove_prefix(1)) {
    const auto unit = name.front();
    // Text that already looks like an escape has its underscore escaped, or it would be read back
    // as another character. The name "_x0041_" thus keeps "x0041_" after the escaped underscore
    // and comes back whole, not as "A". A space in "A B" gives "A_x0020_B".
    if (unit <= u' ' || kForbidden.find(unit) != WStrView::npos || EscapeAt(name)) {
      id.append(kEscapeStart).append(HexToText(unit, kEscapeDigits)).append(u"_");
    } else {
      id += unit;
    }
  }
  return id;
}

std::optional<u32> NumberAfter(WStrView prefix, WStrView text) {
  // A missing prefix counts as -1, so it ends as none, just like a negative number or text that
  // does not parse. With the shape prefix, "_x0000_s1025" gives 1025.
  const auto number = text.starts_with(prefix) ? ParseInt32(text.substr(prefix.size())) : -1;
  return number >= 0 ? std::optional<u32>(*number) : std::nullopt;
}

std::optional<vml::KVmlPoint> PointOf(pugi::xml_node element, const char* attribute) {
  const auto points = ParsePoints(TextOf(element, attribute));
  return points.empty() ? std::nullopt : std::optional(points.front());
}

vml::KVmlPath PathOf(pugi::xml_node element) {
  vml::KVmlPath path;
  for (const auto& [name, flag] : kPathFlags.rows) {
    const auto attribute = element.child("v:path").attribute(name);
    // A flag that the element does not state stays empty rather than false, and WriteShape then
    // writes nothing for it. Without a "v:path" child, pugixml gives a null attribute, which ends
    // the same way.
    if (attribute) path.*flag = ParseVmlBool(FromUtf8(attribute.value()));
  }
  return path;
}

u32 SptOf(pugi::xml_node element, u32 ofElement) {
  // The element's own number wins over the one in its type reference, where "#_x0000_t202" gives
  // 202. A reference to an id of another form falls through to the default of the element.
  if (const auto stated = NumberAfter(u"", TextOf(element, "o:spt"))) return *stated;
  return NumberAfter(u'#' + WStr(kTypeIdPrefix), TextOf(element, "type")).value_or(ofElement);
}

void TakeIds(pugi::xml_node element, KVmlShape& shape) {
  const auto id = TakeAttribute(element, "id").value_or(u"");
  const auto numberInId = NumberAfter(kShapeIdPrefix, id);
  shape.indexId = NumberAfter(kShapeIdPrefix, TakeAttribute(element, "o:spid").value_or(u""));
  // The number in the id counts only where o:spid gives none. An id that holds a number is no
  // name, so shape.id stays empty and WriteIds builds the id from the number again.
  if (!shape.indexId) shape.indexId = numberInId;
  if (!numberInId) shape.id = NameOfId(id);
}

void TakeStyle(pugi::xml_node element, KVmlShape& shape) {
  const auto text = TakeAttribute(element, "style");
  if (!text) return;
  CssStyle css(*text);
  auto& style = shape.MakeShapeStyle();
  for (const auto& [name, length] : kLengths.rows) style.*length = css.TakeLength(name);
  // These take the place of the margins in a group, and are otherwise 0.
  const auto left = css.TakeLength(u"left");
  const auto top = css.TakeLength(u"top");
  if (!style.marginLeft) style.marginLeft = left;
  if (!style.marginTop) style.marginTop = top;
  // Wrapping is the default: only an explicit "none" turns it off, and WriteStyle states the
  // property only then.
  style.wrapsText = !css.TakeIf(u"mso-wrap-style", u"none");
  // The anchor is part of the style attribute but is kept with the text box, so TakeShape must
  // read the text box before it calls this.
  if (shape.textbox) {
    const auto anchor = css.Take(u"v-text-anchor").value_or(u"");
    shape.textbox->style.textAnchor = kTextAnchors.Forward(anchor);
  }
  SetAttribute(element, "style", css.Text());
}

void WriteIds(const KVmlShape& shape, pugi::xml_node element) {
  const auto spid = WStr(kShapeIdPrefix) + IntToText(shape.indexId.value_or(0));
  const bool statesSpid = shape.retained && shape.retained->statesSpid;
  // Prepended before the id, so that the id ends up first and o:spid second. Neither attribute may
  // be on the element yet, since prepending does not replace one. A shape without a name has its
  // number in the id, and needs o:spid only if it stated one when read.
  if (!shape.id.empty() || statesSpid) element.prepend_attribute("o:spid") = ToUtf8(spid).c_str();
  element.prepend_attribute("id") = ToUtf8(shape.id.empty() ? spid : IdOfName(shape.id)).c_str();
}

void WriteStyle(const KVmlShape& shape, pugi::xml_node element) {
  if (!shape.style) return;
  CssStyle css(u"position:absolute");
  const bool byLeftTop = shape.retained && shape.retained->placedByLeftTop;
  for (const auto& [name, length] : kLengths.rows) {
    // Only the left and top margins have another name in kLeftTop; the other lengths keep their
    // own.
    css.AddLength(byLeftTop ? kLeftTop.Forward(name).value_or(name) : name, *shape.style.*length);
  }
  if (!shape.style->wrapsText) css.Add(u"mso-wrap-style", u"none");
  const auto anchor = shape.textbox ? shape.textbox->style.textAnchor : std::nullopt;
  if (const auto word = anchor ? kTextAnchors.Backward(*anchor) : std::nullopt) {
    css.Add(u"v-text-anchor", *word);
  }
  // Comes after the model's own properties, so that the element's old style only fills in what
  // they leave out.
  css.AddMissing(CssStyle(TextOf(element, "style")));
  SetAttribute(element, "style", css.Text());
  if (shape.retained && shape.retained->boxSetAnew) FitOutlineToBox(element, *shape.style);
}

/// A new child stands before the client data, which is always last.
pugi::xml_node MakeChild(pugi::xml_node element, const char* name) {
  if (const auto child = element.child(name)) return child;
  const auto clientData = element.child("x:ClientData");
  // The client data itself also comes through here; as there is none yet in that case, it is
  // appended and so stands last.
  return clientData ? element.insert_child_before(name, clientData) : element.append_child(name);
}

}  // namespace

std::optional<ShapeCatalog> CatalogOf(pugi::xml_node element) {
  const auto kind = kShapeElements.Forward(element.name());
  return kind ? std::optional(kind->catalog) : std::nullopt;
}

KVmlShape TakeShape(pugi::xml_node element) {
  // Throws for an element that is not in the table, so the caller must know from CatalogOf that it
  // is a shape.
  const auto kind = kShapeElements.Forward(element.name()).value();
  KVmlShape shape;
  shape.catalog = kind.catalog;
  shape.spt = SptOf(element, kind.spt);
  shape.path = PathOf(element);
  if (shape.catalog == ShapeCatalog::ShapeType) {
    // A type keeps its id as the raw text, neither unescaped nor split into a number, and nothing
    // past its path is read.
    shape.id = TextOf(element, "id");
    return shape;
  }

  TakeIds(element, shape);
  shape.refersToType = !element.attribute("type").empty();
  shape.from = PointOf(element, "from");
  shape.to = PointOf(element, "to");
  shape.points = ParsePoints(TextOf(element, "points"));
  shape.href = TakeAttribute(element, "href").value_or(u"");
  if (!shape.href.empty()) shape.title = TakeAttribute(element, "title").value_or(u"");
  if (const auto mode = TextOf(element, "o:insetmode"); !mode.empty()) {
    // Any word other than "auto" counts as custom.
    shape.insetMode = mode == u"auto" ? vml::InsetMode::Auto : vml::InsetMode::Custom;
  }
  if (const auto box = element.child("v:textbox")) shape.textbox = TakeTextBox(box);
  if (const auto data = element.child("x:ClientData")) shape.clientData = TakeClientData(data);
  TakeStyle(element, shape);
  return shape;
}

void WriteShape(const KVmlShape& shape, pugi::xml_node element) {
  WriteIds(shape, element);
  WriteStyle(shape, element);
  if (!shape.href.empty()) SetAttribute(element, "href", shape.href);
  if (!shape.title.empty()) SetAttribute(element, "title", shape.title);
  if (shape.insetMode == vml::InsetMode::Auto) SetAttribute(element, "o:insetmode", u"auto");
  // Custom margins need not be stated, and stay so where the file stated them.
  if (shape.insetMode == vml::InsetMode::Custom && TextOf(element, "o:insetmode") != u"custom") {
    element.remove_attribute("o:insetmode");
  }
  for (const auto& [name, flag] : kPathFlags.rows) {
    const auto& value = shape.path.*flag;
    // The "v:path" child is made only once there is a flag to put in it.
    if (value) SetAttribute(MakeChild(element, "v:path"), name, VmlBoolText(*value));
  }
  if (shape.textbox) {
    WriteTextBox(*shape.textbox, MakeChild(element, "v:textbox"));
  } else {
    element.remove_child("v:textbox");
  }
  if (shape.clientData) WriteClientData(*shape.clientData, MakeChild(element, "x:ClientData"));
}

// The counterpart of SptOf, without the '#' of a reference: 202 gives "_x0000_t202".
WStr ShapeTypeId(u32 spt) { return WStr(kTypeIdPrefix) + IntToText(spt); }

}  // namespace host
