/*
 * Builds a form control from the client data of a VML shape and pairs it with the part that holds
 * its own properties. The object type gives the kind, and the kind decides which settings are
 * taken over. Lists need the most work: their entries come from a range or from the file, and the
 * selected numbers become one flag per entry. ControlPropertyParts then hands out each part at
 * most once, by object type, and stores a copy of the control beside the bytes. The export
 * compares against that copy, so Attach must come after the settings are in place.
 */
#include "filter/vml/form_control_import.h"

#include <algorithm>
#include <utility>

#include "filter/drawing/read_helper.h"
#include "filter/vml/control_words.h"
#include "platform/text.h"
#include "sdk/names.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"
#include "sdk/workbook.h"
#include "sdk/xml.h"

namespace xlsb {
namespace {

using vml::KVmlControlData;

constexpr size_t kMaxListEntries = 32767;

/// The cells that a reference, or a name of this book for one, stands for.
std::optional<CellRange> ParseRangeRef(IBook& book, const drawing::LinkedFormula& formula) {
  if (!formula.token) return std::nullopt;
  const Token* token = &*formula.token;
  // Declared outside the branch, so that a token taken from its formula is still valid below.
  DefinedName named;
  if (const auto* name = std::get_if<NameToken>(token); name && name->book == kThisBook) {
    named = book.Get<INames>().At(name->index);
    const auto definition = WithoutVolatileMark(named.formula);
    // Only one step is followed: a name defined as another name, or as a longer formula, gives no
    // range.
    if (definition.size() == 1) token = &definition.front();
  }
  const auto* reference = std::get_if<RefToken>(token);
  return reference && reference->range.IsValid() ? std::optional(reference->range) : std::nullopt;
}

/// None for a range that only a calculation could tell the size of.
std::optional<size_t> CountEntries(IBook& book, const ListSettings& list) {
  if (list.inputRange.Empty()) return list.items.size();
  const auto range = ParseRangeRef(book, list.inputRange);
  if (!range) return std::nullopt;
  // Each row is one entry, whatever the width: a range of 3 rows and 2 columns counts 3.
  return std::min<size_t>(range->Height(), kMaxListEntries);
}

/// When the count of the entries is not known, the last one selected gives it.
std::vector<bool> MarkSelectedItems(WStrView numbers, std::optional<size_t> count) {
  // "1,3" with an unknown count gives {true, false, true}; with a count of 2 it gives {true,
  // false}, because 3 lies beyond the end.
  std::vector<bool> selection(count.value_or(0));
  for (const auto text : Split(numbers, kSelectionSeparator.front())) {
    const auto number = ParseInt(text).value_or(0);
    // Text that is no number counts as 0 and is skipped here. With no known count the limit still
    // holds, so a huge number cannot blow up the vector.
    if (number < 1 || static_cast<u64>(number) > count.value_or(kMaxListEntries)) continue;
    selection.resize(std::max<size_t>(selection.size(), number));
    selection[number - 1] = true;
  }
  return selection;
}

ListSelectionType GetSelectionType(const KVmlControlData& data) {
  return kSelectionTypes.Forward(data.seltype).value_or(ListSelectionType::Single);
}

ListSettings ImportList(const KXlsxDrawingHelper& helper, const KVmlControlData& data) {
  ListSettings list;
  list.inputRange = helper.ParseFormula(data.fmlaRange);
  if (list.inputRange.Empty()) {
    // Items of the file count only when no range supplies the entries.
    list.items = data.items;
    list.items.resize(std::min(list.items.size(), kMaxListEntries));
  }
  list.selectionType = GetSelectionType(data);
  // The file counts from 1, and 0 means that nothing is selected, so the index stays unset.
  if (data.sel >= 1) list.selectedIndex = data.sel - 1;
  list.dropLines = data.dropLines;
  return list;
}

ScrollSettings ImportScrolling(const KVmlControlData& data) {
  // Filled by position, so the order has to follow the fields of ScrollSettings.
  return {data.val, data.min, data.max, data.inc, data.page, data.horiz, data.dx};
}

void ImportDropDown(const KXlsxDrawingHelper& helper, const KVmlControlData& data,
                    FormControl& control) {
  control.list = ImportList(helper, data);
  control.list.dropStyle = kDropStyles.Forward(data.dropStyle).value_or(DropStyle::Combo);
  control.scroll = ImportScrolling(data);
}

void ImportListBox(const KXlsxDrawingHelper& helper, const KVmlControlData& data,
                   FormControl& control) {
  auto& list = control.list = ImportList(helper, data);
  if (list.selectionType != ListSelectionType::Single) {
    list.selection = MarkSelectedItems(data.multiSel, CountEntries(helper.GetBook(), list));
  }
  // Has to come after the flags are set, since it pairs the text with a copy of them. The export
  // writes the text again only while the two flag lists are equal.
  if (!data.multiSel.empty()) list.selectionAsRead = {data.multiSel, list.selection};
  control.scroll = ImportScrolling(data);
}

CheckState GetCheckedState(const KVmlControlData& data) {
  return kCheckStates.Forward(data.checked).value_or(CheckState::Unchecked);
}

void ImportOptionButton(const KVmlControlData& data, FormControl& control) {
  control.firstButton = data.firstButton;
  control.checkState = GetCheckedState(data);
}

/// Reads no more of a part than the object type on its root.
class ObjectTypeReader final : public XmlAttrDefaultHandler {
 public:
  bool SetAttributes(XmlElement root) override {
    if (root.Is({kFormControlNamespace, "formControlPr"})) objectType = root.TextAttr("objectType");
    // Stops at the root. A root of another name or namespace leaves the type empty.
    return false;
  }

  WStr objectType;
};

WStr ObjectTypeOf(OpenXmlPart& part) {
  ObjectTypeReader reader;
  // A part that does not parse belongs to no control, and a save makes the control a new one.
  if (Failed(ResultOf([&] { part.Read(reader); }))) return {};
  return reader.objectType;
}

}  // namespace

ControlPropertyParts::ControlPropertyParts(const WorksheetPart& sheetPart)
    : parts_(sheetPart.FindParts(PartKind::FormControlProperties)) {}

void ControlPropertyParts::Attach(WStrView objectType, FormControl& control) {
  // The types are read at the first call and kept, so each part is parsed for its type once. Both
  // vectors share their indexes, which is why a used part is set to null and not erased.
  if (objectTypes_.empty()) {
    for (auto* part : parts_) objectTypes_.push_back(ObjectTypeOf(*part));
  }
  for (size_t i = 0; i < parts_.size(); ++i) {
    // Case is ignored because VML has "Checkbox" where the property part has "CheckBox".
    if (!parts_[i] || !EqualsNoCase(objectTypes_[i], objectType)) continue;
    // Taken before its content is read: if that fails, the part is used up and the control goes on
    // without kept properties.
    auto* part = std::exchange(parts_[i], nullptr);
    Bytes content;
    if (Failed(ResultOf([&] { content = ReadAll(*part->GetStream()); }))) return;
    auto kept = std::make_shared<ControlPropertiesAsRead>();
    kept->part = std::move(content);
    // Copied before the control gets its pointer, so the snapshot does not hold the pointer to
    // itself.
    kept->control = control;
    control.propertiesAsRead = std::move(kept);
    return;
  }
}

std::optional<ControlKind> GetControlKindByObjType(WStrView word) {
  return kControlKinds.Forward(word);
}

FormControl ImportFormControlProps(const KXlsxDrawingHelper& helper, ControlKind kind,
                                   const KVmlControlData& data) {
  // The host has read these three only for the kinds that have them.
  FormControl control{.kind = kind,
                      .threeD = !data.noThreeD,
                      .accelerator = data.accelerator,
                      .cellLink = helper.ParseFormula(data.fmlaLink)};
  switch (kind) {
    case ControlKind::Button:
      control.button = {data.defaultButton, data.helpButton, data.cancelButton, data.dismissButton};
      break;
    case ControlKind::CheckBox: control.checkState = GetCheckedState(data); break;
    case ControlKind::Drop: ImportDropDown(helper, data, control); break;
    case ControlKind::Edit:
      control.edit = {static_cast<u32>(data.vtEdit), data.multiLine, data.vScroll, data.secretEdit};
      break;
    case ControlKind::List: ImportListBox(helper, data, control); break;
    case ControlKind::Radio: ImportOptionButton(data, control); break;
    case ControlKind::Scroll:
    case ControlKind::Spin: control.scroll = ImportScrolling(data); break;
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::Dialog: break;
  }
  return control;
}

}  // namespace xlsb
