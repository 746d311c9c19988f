#include "host/vml/client_data.h"

#include <utility>

#include "host/vml/css.h"
#include "host/vml/markup.h"
#include "platform/mapping.h"
#include "platform/text.h"

namespace host {
namespace {

using vml::KVmlClientData;

/// Object types, as bits of a set.
enum ObjectTypes : u32 {
  kButton = 1 << 0,
  kCheckBox = 1 << 1,
  kDrop = 1 << 2,
  kEdit = 1 << 3,
  kGroupBox = 1 << 4,
  kLabel = 1 << 5,
  kList = 1 << 6,
  kRadio = 1 << 7,
  kBar = 1 << 8,
  kPicture = 1 << 9,
  kNote = 1 << 10,
  kLists = kDrop | kList,
  kChoices = kCheckBox | kRadio,
  kScrolling = kLists | kBar,
  kCaptioned = kButton | kChoices | kGroupBox | kLabel,
};

constexpr auto kObjectTypes = MakeMapping<WStrView, u32>({
    {u"button", kButton},
    {u"checkbox", kCheckBox},
    {u"drop", kDrop},
    {u"edit", kEdit},
    {u"gbox", kGroupBox},
    {u"label", kLabel},
    {u"list", kList},
    {u"radio", kRadio},
    {u"scroll", kBar},
    {u"spin", kBar},
    {u"pict", kPicture},
    {u"note", kNote},
});

// From the file's words to the model's. A word that is not needed comes first, and what goes
// without saying may be said.
constexpr Mapping<WStrView, WStrView, 4> kCheckStates{
    {{{u"", u""}, {u"0", u""}, {u"1", u"Checked"}, {u"2", u"Mixed"}}}};

using Words = Mapping<WStrView, WStrView, 3>;
constexpr Words kSelectionTypes{
    {{{u"Single", u""}, {u"Multi", u"multi"}, {u"Extend", u"extended"}}}};
constexpr Words kDropStyles{
    {{{u"Combo", u""}, {u"ComboEdit", u"ComboEdit"}, {u"Simple", u"Simple"}}}};

constexpr auto kHAligns = MakeMapping<WStrView, vml::HAlign>({
    {u"", vml::HAlign::Left},
    {u"Left", vml::HAlign::Left},
    {u"Center", vml::HAlign::Center},
    {u"Right", vml::HAlign::Right},
    {u"Justify", vml::HAlign::Justify},
    {u"Distributed", vml::HAlign::Distributed},
});

constexpr auto kVAligns = MakeMapping<WStrView, vml::VAlign>({
    {u"", vml::VAlign::Top},
    {u"Top", vml::VAlign::Top},
    {u"Center", vml::VAlign::Center},
    {u"Bottom", vml::VAlign::Bottom},
    {u"Justify", vml::VAlign::Justify},
    {u"Distributed", vml::VAlign::Distributed},
});

/// What a word of the file means, in any case.
template <class Words>
auto Meaning(const Words& words, WStrView word) -> std::optional<decltype(words.rows[0].second)> {
  for (const auto& row : words.rows) {
    if (EqualsNoCase(row.first, word)) return row.second;
  }
  return std::nullopt;
}

constexpr i32 vml::KVmlObjAnchor::*kAnchorFields[] = {
    &vml::KVmlObjAnchor::leftCol,   &vml::KVmlObjAnchor::leftOff,  &vml::KVmlObjAnchor::topRow,
    &vml::KVmlObjAnchor::topOff,    &vml::KVmlObjAnchor::rightCol, &vml::KVmlObjAnchor::rightOff,
    &vml::KVmlObjAnchor::bottomRow, &vml::KVmlObjAnchor::bottomOff};

/// What a reader takes for each number of a control that the element leaves out.
const vml::KVmlControlData kLeftOut;

/// Shows `fields` each element of the control's own type, in the customary order.
template <class Control, class Fields>
void VisitControl(Control& control, u32 type, Fields& fields) {
  if (type & kButton) {
    fields.Flag("x:Default", control.defaultButton);
    fields.Flag("x:Help", control.helpButton);
    fields.Flag("x:Cancel", control.cancelButton);
    fields.Flag("x:Dismiss", control.dismissButton);
  }
  if (type & kCaptioned) fields.NonZero("x:Accel", control.accelerator);
  if (type & kEdit) {
    fields.Flag("x:SecretEdit", control.secretEdit);
    fields.NonZero("x:VTEdit", control.vtEdit);
    fields.Flag("x:MultiLine", control.multiLine);
    fields.Flag("x:VScroll", control.vScroll);
  }
  if (type & kChoices) fields.Word("x:Checked", control.checked, kCheckStates);
  if (type & (kChoices | kScrolling | kPicture)) fields.Text("x:FmlaLink", control.fmlaLink);
  if (type & (kChoices | kGroupBox | kBar)) fields.Flag("x:NoThreeD", control.noThreeD);
  if (type & kRadio) fields.Flag("x:FirstButton", control.firstButton);
  if (type & kScrolling) {
    fields.Number("x:Val", control.val, kLeftOut.val);
    fields.Number("x:Min", control.min, kLeftOut.min);
    fields.Number("x:Max", control.max, kLeftOut.max);
    fields.Number("x:Inc", control.inc, kLeftOut.inc);
    fields.Number("x:Page", control.page, kLeftOut.page);
    fields.Flag("x:Horiz", control.horiz);
    fields.Number("x:Dx", control.dx, kLeftOut.dx);
  }
  if (type & (kLists | kPicture)) fields.Text("x:FmlaRange", control.fmlaRange);
  if (type & kLists) {
    fields.Number("x:Sel", control.sel, kLeftOut.sel);
    fields.Flag("x:NoThreeD2", control.noThreeD);
    fields.Word("x:SelType", control.seltype, kSelectionTypes);
    fields.Text("x:MultiSel", control.multiSel);
    fields.Retained("x:LCT");
    fields.Texts("x:ListItem", control.items);
  }
  if (type & kDrop) {
    fields.Word("x:DropStyle", control.dropStyle, kDropStyles);
    fields.Number("x:DropLines", control.dropLines, kLeftOut.dropLines);
  }
}

/// The one list of the elements, for reading and for writing. Those that are only retained are
/// named where they customarily stand before others.
template <class Data, class Fields>
void VisitClientData(Data& data, Fields fields) {
  const u32 type = kObjectTypes.Forward(ToLower(data.objType)).value_or(0);
  // These two elements are present when the shape does NOT do what they say.
  fields.Denial("x:MoveWithCells", data.moveWithCells);
  fields.Denial("x:SizeWithCells", data.sizeWithCells);
  fields.Anchor("x:Anchor", data.anchor);
  fields.Flag("x:Locked", data.lock, true);
  fields.Retained("x:DefaultSize");
  fields.Flag("x:PrintObject", data.print, true);
  fields.Flag("x:Disabled", data.disabled);
  fields.Retained("x:AutoFill");
  fields.Retained("x:AutoLine");
  fields.Text("x:FmlaMacro", data.fmlaMacro);
  fields.Word("x:TextHAlign", data.hAlign, kHAligns);
  fields.Word("x:TextVAlign", data.vAlign, kVAligns);
  fields.Retained("x:LockText");
  if (type & kNote) {
    fields.Number("x:Row", data.cell.row);
    fields.Number("x:Column", data.cell.column);
    fields.Flag("x:Visible", data.visible);
  }
  VisitControl(data.control, type, fields);
  fields.Text("x:FmlaPict", data.fmlaPict);
  fields.Text("x:FmlaTxbx", data.fmlaTxbx);
  fields.Text("x:ScriptText", data.script.text);
  fields.Text("x:ScriptExtended", data.script.extended);
  fields.NonZero("x:ScriptLanguage", data.script.language);
  fields.NonZero("x:ScriptLocation", data.script.location);
}

struct FieldReader {
  void Retained(const char* /*name*/) const {}

  /// A flag that is spelt out stays in the element, which a save writes again while it holds.
  void Flag(const char* name, bool& value, bool absent = false) const {
    const auto child = element.child(name);
    const auto text = child ? FromUtf8(child.text().get()) : WStr();
    value = child ? ParseVmlBool(text) : absent;
    if (child && Trimmed(text).empty()) pugi::xml_node(element).remove_child(child);
  }

  void Denial(const char* name, bool& value) const {
    Flag(name, value);
    value = !value;
  }

  void Number(const char* name, i32& value) const {
    value = ParseInt32(TakeChild(element, name).value_or(u"")).value_or(value);
  }

  /// A number that is spelt out stays in the element, as a flag does; one left out is `absent`.
  void Number(const char* name, i32& value, i32 absent) const {
    const auto child = element.child(name);
    const auto number = child ? ParseInt32(FromUtf8(child.text().get())) : std::nullopt;
    value = number.value_or(absent);
    if (child && !number) pugi::xml_node(element).remove_child(child);
  }

  void NonZero(const char* name, i32& value) const { Number(name, value); }

  void Text(const char* name, WStr& value) const {
    value = Trimmed(TakeChild(element, name).value_or(u""));
  }

  void Texts(const char* name, std::vector<WStr>& values) const {
    for (auto child = element.child(name); child;) {
      values.push_back(FromUtf8(child.text().get()));
      pugi::xml_node(element).remove_child(std::exchange(child, child.next_sibling(name)));
    }
  }

  /// A word that a save would spell otherwise, or leave out, stays in the element, as for a flag.
  void Word(const char* name, auto& value, const auto& words) const {
    const auto child = element.child(name);
    const auto text = FromUtf8(child.text().get());
    const auto word = Trimmed(text);
    if (const auto meant = Meaning(words, word)) value = *meant;
    if (child && words.Backward(value) == word && value != words.rows[0].second) {
      pugi::xml_node(element).remove_child(child);
    }
  }

  void Anchor(const char* name, std::optional<vml::KVmlObjAnchor>& value) const {
    const auto text = TakeChild(element, name).value_or(u"");
    const auto numbers = Split(text, u',');
    if (numbers.size() < std::size(kAnchorFields)) return;
    vml::KVmlObjAnchor anchor;
    for (size_t i = 0; i < std::size(kAnchorFields); ++i) {
      const auto number = ParseInt32(numbers[i]);
      if (!number) return;
      anchor.*kAnchorFields[i] = *number;
    }
    value = anchor;
  }

  pugi::xml_node element;
};

class FieldWriter {
 public:
  explicit FieldWriter(pugi::xml_node element) : element_(element), rest_(element.first_child()) {}

  void Retained(const char* name) {
    const auto child = element_.child(name);
    if (child == rest_) {
      rest_ = rest_.next_sibling();
    } else {
      element_.insert_move_before(child, rest_);
    }
  }

  void Flag(const char* name, bool value, bool absent = false) {
    if (KeepSpelt(name, [value](WStrView text) { return ParseVmlBool(text) == value; })) return;
    if (value != absent) Add(name, value ? u"" : u"False");
  }

  void Denial(const char* name, bool value) { Flag(name, !value); }
  void Number(const char* name, i32 value) { Add(name, IntToText(value)); }

  void Number(const char* name, i32 value, i32 absent) {
    if (KeepSpelt(name, [value](WStrView text) { return ParseInt32(text) == value; })) return;
    if (value != absent) Number(name, value);
  }

  void NonZero(const char* name, i32 value) {
    if (value != 0) Number(name, value);
  }

  void Text(const char* name, WStrView value) {
    if (!value.empty()) Add(name, value);
  }

  void Texts(const char* name, const std::vector<WStr>& values) {
    for (const auto& value : values) Add(name, value);
  }

  /// A word with no meaning reads as the first, and stays while the value is still that one. The
  /// first goes without saying.
  void Word(const char* name, const auto& value, const auto& words) {
    const auto& unsaid = words.rows[0].second;
    const auto says = [&](WStrView text) {
      return Meaning(words, Trimmed(text)).value_or(unsaid) == value;
    };
    if (KeepSpelt(name, says) || value == unsaid) return;
    Text(name, words.Backward(value).value_or(u""));
  }

  void Anchor(const char* name, const std::optional<vml::KVmlObjAnchor>& value) {
    if (!value) return;
    WStr text;
    for (const auto field : kAnchorFields) {
      text.append(text.empty() ? u"" : u", ").append(IntToText(*value.*field));
    }
    Add(name, text);
  }

 private:
  /// Puts the element's own child in its place while `says` it still holds the value, else
  /// drops it. True when it stays.
  bool KeepSpelt(const char* name, const auto& says) {
    const auto spelt = element_.child(name);
    if (!spelt) return false;
    if (says(FromUtf8(spelt.text().get()))) {
      Retained(name);
      return true;
    }
    if (spelt == rest_) rest_ = rest_.next_sibling();
    element_.remove_child(spelt);
    return false;
  }

  void Add(const char* name, WStrView text) {
    auto child = rest_ ? element_.insert_child_before(name, rest_) : element_.append_child(name);
    if (!text.empty()) child.text().set(ToUtf8(text).c_str());
  }

  pugi::xml_node element_;

  /// The first of the retained children that has not found its place.
  pugi::xml_node rest_;
};

}  // namespace

KVmlClientData TakeClientData(pugi::xml_node element) {
  KVmlClientData data;
  data.objType = TakeAttribute(element, "ObjectType").value_or(u"");
  VisitClientData(data, FieldReader{element});
  return data;
}

void WriteClientData(const KVmlClientData& data, pugi::xml_node element) {
  SetAttribute(element, "ObjectType", data.objType);
  VisitClientData(data, FieldWriter(element));
}

}  // namespace host
