// What only a spreadsheet knows of a VML shape: its x:ClientData element.
#pragma once

#include <optional>

#include "sdk/range.h"

namespace vml {

namespace object_type {

inline constexpr WStrView kNote = u"Note";
inline constexpr WStrView kPicture = u"Pict";
inline constexpr WStrView kShape = u"Shape";

}  // namespace object_type

/// The offsets are in pixels.
struct KVmlObjAnchor {
  i32 leftCol = 0;
  i32 leftOff = 0;
  i32 topRow = 0;
  i32 topOff = 0;
  i32 rightCol = 0;
  i32 rightOff = 0;
  i32 bottomRow = 0;
  i32 bottomOff = 0;

  friend bool operator==(const KVmlObjAnchor&, const KVmlObjAnchor&) = default;
};

enum class HAlign { Left, Center, Right, Justify, Distributed };
enum class VAlign { Top, Center, Bottom, Justify, Distributed };

/// The settings of a control. The host reads and writes only those of the shape's object type.
struct KVmlControlData {
  /// "Checked", "Mixed" or empty.
  WStr checked;

  /// "ComboEdit", "Simple" or empty.
  WStr dropStyle;

  /// "multi", "extended" or empty.
  WStr seltype;

  /// Formulas, without "=".
  WStr fmlaLink;
  WStr fmlaRange;

  std::vector<WStr> items;

  /// Entries are counted from 1 here. `multiSel` joins them with ", ".
  i32 sel = 0;
  WStr multiSel;

  /// As a reader takes them when the file leaves them out.
  i32 dropLines = 8;
  i32 val = 0;
  i32 min = 0;
  i32 max = 100;
  i32 inc = 1;
  i32 page = 10;
  i32 dx = 80;
  i32 accelerator = 0;
  i32 vtEdit = 0;
  bool horiz = false;
  bool noThreeD = false;
  bool firstButton = false;
  bool helpButton = false;
  bool cancelButton = false;
  bool defaultButton = false;
  bool dismissButton = false;
  bool secretEdit = false;
  bool multiLine = false;
  bool vScroll = false;
};

/// A number that is 0 is not stated.
struct KVmlScript {
  WStr text;
  WStr extended;
  i32 language = 0;
  i32 location = 0;
};

struct KVmlClientData {
  WStr objType;
  std::optional<KVmlObjAnchor> anchor;

  /// These mean what they say, which the file's elements of the same names do not.
  bool moveWithCells = true;
  bool sizeWithCells = true;

  bool lock = true;
  bool print = true;
  bool disabled = false;

  /// Formulas, without "=".
  WStr fmlaMacro;
  WStr fmlaTxbx;
  WStr fmlaPict;

  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;

  /// Of a note.
  CellAddress cell{-1, -1};
  bool visible = false;

  KVmlControlData control;
  KVmlScript script;
};

}  // namespace vml
