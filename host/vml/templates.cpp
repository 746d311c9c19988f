/*
 * Parses one constant XML text into a tree at the first request and answers from that tree from
 * then on. TemplateFor picks by the content of a drawing shape which wrapper's markup fits, and
 * pairs it with a shape type number and a fill colour. StandardShapeType finds a type definition
 * in the same tree by its id. Both return handles into the shared tree, so a caller has to copy
 * from a node and not edit it.
 */
#include "host/vml/templates.h"

#include "host/vml/shape_element.h"
#include "host/xml/xml_tree.h"
#include "platform/text.h"
#include "sdk/embedded_object.h"
#include "sdk/form_control.h"
#include "sdk/shape.h"
#include "sdk/vml_export.h"

namespace host {
namespace {

// The type and the style stand first, where a reader of the part finds them.
constexpr std::string_view kMarkup = R"(<templates xmlns:v="urn:schemas-microsoft-com:vml"
 xmlns:o="urn:schemas-microsoft-com:office:office" xmlns:x="urn:schemas-microsoft-com:office:excel">
<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe">
  <v:stroke joinstyle="miter"/>
  <v:path gradientshapeok="t" o:connecttype="rect"/>
</v:shapetype>
<v:shapetype id="_x0000_t201" coordsize="21600,21600" o:spt="201" path="m,l,21600r21600,l21600,xe">
  <v:stroke joinstyle="miter"/>
  <v:path shadowok="f" o:extrusionok="f" strokeok="f" fillok="f" o:connecttype="rect"/>
  <o:lock v:ext="edit" shapetype="t"/>
</v:shapetype>
<v:shapetype id="_x0000_t75" coordsize="21600,21600" o:spt="75" o:preferrelative="t"
    path="m@4@5l@4@11@9@11@9@5xe" filled="f" stroked="f">
  <v:stroke joinstyle="miter"/>
  <v:formulas>
    <v:f eqn="if lineDrawn pixelLineWidth 0"/>
    <v:f eqn="sum @0 1 0"/>
    <v:f eqn="sum 0 0 @1"/>
    <v:f eqn="prod @2 1 2"/>
    <v:f eqn="prod @3 21600 pixelWidth"/>
    <v:f eqn="prod @3 21600 pixelHeight"/>
    <v:f eqn="sum @0 0 1"/>
    <v:f eqn="prod @6 1 2"/>
    <v:f eqn="prod @7 21600 pixelWidth"/>
    <v:f eqn="sum @8 21600 0"/>
    <v:f eqn="prod @7 21600 pixelHeight"/>
    <v:f eqn="sum @10 21600 0"/>
  </v:formulas>
  <v:path o:extrusionok="f" gradientshapeok="t" o:connecttype="rect"/>
  <o:lock v:ext="edit" aspectratio="t"/>
</v:shapetype>
<note><v:shape type="" style="">
  <v:shadow on="t" color="black" obscured="t"/>
  <v:path o:connecttype="none"/>
  <x:ClientData><x:AutoFill>False</x:AutoFill></x:ClientData>
</v:shape></note>
<button><v:shape type="" style="" o:button="t">
  <o:lock v:ext="edit" rotation="t"/>
  <x:ClientData><x:AutoFill>False</x:AutoFill></x:ClientData>
</v:shape></button>
<control><v:shape type="" style="" filled="f" stroked="f">
  <o:lock v:ext="edit" rotation="t"/>
  <x:ClientData><x:AutoFill>False</x:AutoFill><x:AutoLine>False</x:AutoLine></x:ClientData>
</v:shape></control>
<object><v:shape type="" style="" stroked="f">
  <x:ClientData><x:CF>Pict</x:CF></x:ClientData>
</v:shape></object>
<camera><v:shape type="" style="">
  <x:ClientData><x:CF>Pict</x:CF><x:Camera/></x:ClientData>
</v:shape></camera>
<plain><v:shape type="" style=""/></plain>
</templates>)";

constexpr u32 kWindowColor = IKDgDomClientIntepret::kPaletteColor | kSystemBackground;
constexpr u32 kButtonFaceColor = 0xF0F0F0;
constexpr u32 kNoteColor = 0xFFFFE1;

// The static is set up once, at the first call, also when several threads arrive together. pugixml
// nodes are bare handles into their document, so those of a local one would dangle.
pugi::xml_node Templates() {
  static const auto document = ParseXml(AsBytes(kMarkup));
  return document.document_element();
}

// The shape follows its wrapper's opening tag with no white space between, so the first child is
// the shape even if the parser keeps white space.
ShapeTemplate Named(const char* name, u32 spt, u32 fillColor = kWindowColor) {
  return {spt, Templates().child(name).first_child(), fillColor};
}

}  // namespace

// The first test that holds decides: a comment gets the note markup whatever else it carries, and
// media counts only where none of the earlier tests held.
ShapeTemplate TemplateFor(const drawing::AbstractShape& shape) {
  using namespace vml::spt;
  if (shape.comment) return Named("note", kTextBox, kNoteColor);
  if (shape.formControl) {
    return shape.formControl->kind == ControlKind::Button
               ? Named("button", kHostControl, kButtonFaceColor)
               : Named("control", kHostControl);
  }
  if (shape.object) {
    const bool isControl = shape.object->type == OleObjectType::Control;
    return Named("object", isControl ? kHostControl : kPictureFrame);
  }
  if (shape.IsCamera()) return Named("camera", kPictureFrame);
  return Named("plain", shape.media ? kPictureFrame : kTextBox);
}

// The wrappers have no id, so only the three type definitions can match. ShapeTypeId has to spell
// an id as the markup does, _x0000_t75 for 75, or the result is a null node.
pugi::xml_node StandardShapeType(u32 spt) {
  return Templates().find_child_by_attribute("id", ToUtf8(ShapeTypeId(spt)).c_str());
}

}  // namespace host
