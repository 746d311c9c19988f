// A form control: a button, a check box, a list and the like, which the spreadsheet draws itself.
#pragma once

#include <memory>
#include <optional>

#include "sdk/linked_formula.h"

enum class ControlKind : u32 {
  Button = 0,
  CheckBox = 1,
  Drop = 2,
  Edit = 3,
  GroupBox = 4,
  Label = 5,
  List = 6,
  Radio = 7,
  Scroll = 8,
  Spin = 9,
  Dialog = 10,
};

constexpr bool IsChoice(ControlKind kind) {
  return kind == ControlKind::CheckBox || kind == ControlKind::Radio;
}

enum class CheckState : u32 { Unchecked = 0, Checked = 1, Mixed = 2 };
enum class ListSelectionType : u32 { Single = 0, Multi = 1, Extended = 2 };
enum class DropStyle : u32 { Combo = 0, ComboEdit = 1, Simple = 2 };

/// What a button does on a dialog sheet.
struct ButtonRoles {
  bool isDefault = false;
  bool help = false;
  bool cancel = false;
  bool dismiss = false;

  bool operator==(const ButtonRoles&) const = default;
};

struct EditBoxSettings {
  u32 validation = 0;
  bool multiLine = false;
  bool verticalScroll = false;
  bool secret = false;

  bool operator==(const EditBoxSettings&) const = default;
};

struct ScrollSettings {
  i32 value = 0;
  i32 minimum = 0;
  i32 maximum = 0;
  i32 increment = 1;
  i32 page = 0;
  bool horizontal = false;

  /// Of the bar, in pixels.
  i32 width = 80;

  bool operator==(const ScrollSettings&) const = default;
};

struct ListSettings {
  ListSelectionType selectionType = ListSelectionType::Single;
  DropStyle dropStyle = DropStyle::Combo;
  i32 dropLines = 8;

  /// The cells that hold the entries; without them the list has `items`.
  drawing::LinkedFormula inputRange;
  std::vector<WStr> items;

  /// Entries are counted from 0.
  std::optional<i32> selectedIndex;

  /// One flag for each entry, in a list box that allows several.
  std::vector<bool> selection;

  /// The numbers of the selected entries as the file wrote them, and the selection that they gave.
  /// A save writes them again while the selection is still that one.
  struct SelectionAsRead {
    WStr numbers;
    std::vector<bool> selection;

    bool operator==(const SelectionAsRead&) const = default;
  };
  std::optional<SelectionAsRead> selectionAsRead;

  bool operator==(const ListSettings&) const = default;
};

struct ControlPropertiesAsRead;

/// A setting that the kind does not have is ignored.
struct FormControl {
  ControlKind kind = ControlKind::Button;
  bool threeD = true;
  /// The key, as the file gives it.
  i32 accelerator = 0;
  CheckState checkState = CheckState::Unchecked;

  /// The cell that takes the control's value.
  drawing::LinkedFormula cellLink;

  /// The option button that begins its group. It holds the group's link, unless a file gave that to
  /// another of them.
  bool firstButton = false;

  ButtonRoles button;
  EditBoxSettings edit;
  ScrollSettings scroll;
  ListSettings list;

  /// The control's own part of its properties as the file gave it, which may say more than the
  /// VML does. A save writes it again while the control is still the one it was read with.
  std::shared_ptr<const ControlPropertiesAsRead> propertiesAsRead;

  bool operator==(const FormControl&) const = default;
};

struct ControlPropertiesAsRead {
  Bytes part;
  FormControl control;
};
