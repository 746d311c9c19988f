/*
 * Turns a form control into the client data of its VML shape and into a record, from which the
 * control's property part is written. FillControlData runs first: it picks the word for the kind
 * and has a builder collect the settings that this kind has. The record carries a copy of those
 * settings, so that shape and part agree. If the control still equals what was read, the record
 * also carries the bytes of its old part, and WriteFormControlProps writes these in place of new
 * XML.
 */
#include "filter/vml/form_control_export.h"

#include "filter/drawing/write_helper.h"
#include "filter/vml/control_words.h"
#include "filter/vml/linked_text.h"
#include "filter/xmlparts/xml_writer.h"
#include "platform/text.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

using vml::KVmlControlData;

// Positions count from 1 in the text: the flags {true, false, true} give "1, 3", and no flag set
// gives an empty text.
WStr SelectedNumbers(const std::vector<bool>& selection) {
  WStr text;
  for (size_t i = 0; i < selection.size(); ++i) {
    if (!selection[i]) continue;
    if (!text.empty()) text += kSelectionSeparator;
    text += IntToText(static_cast<i64>(i) + 1);
  }
  return text;
}

/// Collects the settings of one control.
class SettingsBuilder {
 public:
  SettingsBuilder(const KOoxmlWriteDrawingHelper& helper, const FormControl& control)
      : helper_(helper), control_(control) {}

  // Callable on a temporary only, since it moves the collected data out and leaves the builder
  // spent. Settings that the kind does not have keep their defaults.
  KVmlControlData Build() && {
    switch (control_.kind) {
      case ControlKind::Button: AddButton(); break;
      case ControlKind::CheckBox: AddChoice(control_.checkState); break;
      case ControlKind::Drop: AddList(); break;
      case ControlKind::Edit: AddEditBox(); break;
      case ControlKind::GroupBox: AddFramedCaption(); break;
      case ControlKind::Label: data_.accelerator = control_.accelerator; break;
      case ControlKind::List: AddListBox(); break;
      case ControlKind::Radio: AddOptionButton(); break;
      case ControlKind::Scroll:
      case ControlKind::Spin: AddScrolling(); break;
      case ControlKind::Dialog: break;
    }
    return std::move(data_);
  }

 private:
  void AddButton() {
    data_.defaultButton = control_.button.isDefault;
    data_.helpButton = control_.button.help;
    data_.cancelButton = control_.button.cancel;
    data_.dismissButton = control_.button.dismiss;
    data_.accelerator = control_.accelerator;
  }

  void AddEditBox() {
    data_.vtEdit = static_cast<i32>(control_.edit.validation);
    data_.multiLine = control_.edit.multiLine;
    data_.vScroll = control_.edit.verticalScroll;
    data_.secretEdit = control_.edit.secret;
  }

  void AddFramedCaption() {
    data_.noThreeD = !control_.threeD;
    data_.accelerator = control_.accelerator;
  }

  void AddChoice(CheckState state) {
    AddFramedCaption();
    // The table has no word for an unchecked state, so that becomes an empty text, which the
    // import reads back as unchecked.
    data_.checked = kCheckStates.Backward(state).value_or(u"");
    data_.fmlaLink = LinkedFormulaText(helper_, control_.cellLink);
  }

  void AddOptionButton() {
    data_.firstButton = control_.firstButton;
    AddChoice(control_.checkState);
  }

  void AddScrolling() {
    const auto& scroll = control_.scroll;
    data_.fmlaLink = LinkedFormulaText(helper_, control_.cellLink);
    data_.val = scroll.value;
    data_.min = scroll.minimum;
    data_.max = scroll.maximum;
    data_.inc = scroll.increment;
    data_.page = scroll.page;
    data_.horiz = scroll.horizontal;
    data_.dx = scroll.width;
    data_.noThreeD = !control_.threeD;
  }

  void AddList() {
    const auto& list = control_.list;
    // Lists carry the cell link, the scroll values and the flat look too, so they start from what
    // a scroll bar has.
    AddScrolling();
    // Single selection has no word and stays empty. AddListBox relies on that to tell whether
    // several entries can be selected.
    data_.seltype = kSelectionTypes.Backward(list.selectionType).value_or(u"");
    data_.dropStyle = kDropStyles.Backward(list.dropStyle).value_or(u"");
    // The model counts from 0 and the file from 1, with 0 for no selection: index 4 is written as
    // 5.
    data_.sel = list.selectedIndex ? *list.selectedIndex + 1 : 0;
    data_.dropLines = list.dropLines;
    data_.fmlaRange = LinkedFormulaText(helper_, list.inputRange);
    // Entries come either from a range or from the list itself. The items go out only when there
    // is no text for a range.
    if (data_.fmlaRange.empty()) data_.items = list.items;
  }

  /// The numbers as they were read, while they still mean the same.
  void AddListBox() {
    AddList();
    const auto& list = control_.list;
    // With 3 entries, "2,9" was read as the flags {false, true, false}. As long as these are
    // unchanged, "2,9" goes out again, where rebuilding would give "2" and lose the 9. A
    // single-selection list gets no flags on import, but its text survives in the same way.
    if (list.selectionAsRead && list.selectionAsRead->selection == list.selection) {
      data_.multiSel = list.selectionAsRead->numbers;
    } else if (!data_.seltype.empty()) {
      data_.multiSel = SelectedNumbers(list.selection);
    }
  }

  const KOoxmlWriteDrawingHelper& helper_;
  const FormControl& control_;
  KVmlControlData data_;
};

void WriteAttributes(KXmlWriter& xml, const FormControlRecord& record) {
  const auto& settings = record.settings;
  // A default-constructed object supplies the default values, so that they are not repeated here
  // and cannot drift from the struct.
  const KVmlControlData usual;
  xml.WriteAttr(u"objectType", record.objectType);
  xml.WriteAttrText(u"checked", settings.checked, u"");
  xml.WriteAttrInt(u"dropLines", settings.dropLines, usual.dropLines);
  xml.WriteAttrInt(u"dx", settings.dx, usual.dx);
  xml.WriteAttrInt(u"firstButton", settings.firstButton, 0);
  xml.WriteAttrText(u"fmlaLink", settings.fmlaLink, u"");
  xml.WriteAttrText(u"fmlaRange", settings.fmlaRange, u"");
  xml.WriteAttrInt(u"horiz", settings.horiz, 0);
  xml.WriteAttrInt(u"inc", settings.inc, usual.inc);
  xml.WriteAttrInt(u"max", settings.max, usual.max);
  xml.WriteAttrInt(u"min", settings.min, 0);
  xml.WriteAttrText(u"multiSel", settings.multiSel, u"");
  xml.WriteAttrInt(u"noThreeD", settings.noThreeD, 0);
  xml.WriteAttrInt(u"page", settings.page, usual.page);
  xml.WriteAttrInt(u"sel", settings.sel, 0);
  xml.WriteAttrText(u"seltype", settings.seltype, u"");
  xml.WriteAttrInt(u"val", settings.val);
}

void WriteItems(KXmlWriter& xml, const std::vector<WStr>& items) {
  // No items means no itemLst element at all, rather than an empty one.
  if (items.empty()) return;
  xml.WriteElement(u"itemLst", [&] {
    for (const auto& item : items) xml.WriteElement(u"item", [&] { xml.WriteAttr(u"val", item); });
  });
}

}  // namespace

std::optional<FormControlRecord> FillControlData(const KOoxmlWriteDrawingHelper& helper,
                                                 const FormControl& control,
                                                 vml::KVmlClientData& clientData) {
  const auto word = kControlKinds.Backward(control.kind);
  if (!word) {
    // A part would have to name the kind, and the format has no name for it.
    clientData.control = {};
    return std::nullopt;
  }
  // The two places spell a check box differently: the client data takes VML's spelling, while the
  // record keeps the word from the table.
  clientData.objType = control.kind == ControlKind::CheckBox ? kVmlCheckBox : *word;
  clientData.control = SettingsBuilder(helper, control).Build();
  FormControlRecord record{WStr(*word), clientData.control};
  if (const auto& kept = control.propertiesAsRead) {
    auto now = control;
    // The control in the snapshot was copied before it got its own pointer to the kept part. The
    // pointer has to be cleared in the copy as well, or the two would never compare equal and the
    // old part would never be reused.
    now.propertiesAsRead = nullptr;
    if (now == kept->control) record.propertiesAsRead = kept;
  }
  return record;
}

void WriteFormControlProps(WorksheetPart& sheetPart, const FormControlRecord& record) {
  auto& part = sheetPart.AddFormCtrolPropPart();
  // The bytes read are written as they were, which also keeps content that the settings have no
  // field for.
  if (record.propertiesAsRead) {
    WriteAll(*part.GetStream(), record.propertiesAsRead->part);
    part.Finish();
    return;
  }
  KXmlWriter xml(part);
  xml.StartDocument();
  xml.WriteElement(u"formControlPr", [&] {
    xml.DeclareNamespace(u"", kFormControlNamespace);
    WriteAttributes(xml, record);
    WriteItems(xml, record.settings.items);
  });
  xml.EndDocument();
}

}  // namespace xlsb
