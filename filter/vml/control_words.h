// The words by which the client data names the kinds and states of form controls.
#pragma once

#include "platform/mapping.h"
#include "sdk/form_control.h"

namespace xlsb {

/// Of the part that holds a control's own properties.
constexpr std::string_view kFormControlNamespace =
    "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";

/// VML spells a check box with a small b, and a control's property part with a capital one.
inline constexpr WStrView kVmlCheckBox = u"Checkbox";

inline constexpr auto kControlKinds = MakeMapping<WStrView, ControlKind>({
    {u"Button", ControlKind::Button},
    {u"CheckBox", ControlKind::CheckBox},
    {kVmlCheckBox, ControlKind::CheckBox},
    {u"Drop", ControlKind::Drop},
    {u"Edit", ControlKind::Edit},
    {u"GBox", ControlKind::GroupBox},
    {u"Label", ControlKind::Label},
    {u"List", ControlKind::List},
    {u"Radio", ControlKind::Radio},
    {u"Scroll", ControlKind::Scroll},
    {u"Spin", ControlKind::Spin},
    {u"Dialog", ControlKind::Dialog},
});

inline constexpr auto kCheckStates = MakeMapping<WStrView, CheckState>({
    {u"Checked", CheckState::Checked},
    {u"Mixed", CheckState::Mixed},
});

inline constexpr auto kSelectionTypes = MakeMapping<WStrView, ListSelectionType>({
    {u"multi", ListSelectionType::Multi},
    {u"extended", ListSelectionType::Extended},
});

inline constexpr auto kDropStyles = MakeMapping<WStrView, DropStyle>({
    {u"ComboEdit", DropStyle::ComboEdit},
    {u"Simple", DropStyle::Simple},
});

inline constexpr WStrView kSelectionSeparator = u", ";

}  // namespace xlsb
