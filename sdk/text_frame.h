// The text of a shape.
#pragma once

#include <optional>
#include <utility>

#include "sdk/format.h"
#include "sdk/rare_optional.h"

namespace drawing {

enum class TextAlignment : u8 { Left = 1, Center = 2, Right = 3, Justify = 5, Distributed = 7 };
enum class TextAnchoringType : u8 { Top = 0, Center = 1, Bottom = 2, Justify = 3, Distributed = 4 };
enum class TextOrientation : u8 { Horizontal = 0, Upward = 90, Downward = 180, Stacked = 255 };
enum class TextDirection : u8 { Context = 0, LeftToRight = 1, RightToLeft = 2 };
enum class TextFit : u8 { None = 0, TextToShape = 1, ShapeToText = 2 };

/// In EMU.
struct TextInsets {
  i64 left = 0;
  i64 top = 0;
  i64 right = 0;
  i64 bottom = 0;

  friend bool operator==(const TextInsets&, const TextInsets&) = default;
};

/// The font of a run that was made here, and not read from a file.
constexpr FontId kNoFontAsRead = ~FontId{0};

struct TextFrameRun {
  TextFrameRun() = default;
  TextFrameRun(u32 start, SharedValue<XlsbFont> font, FontId fontAsRead = kNoFontAsRead)
      : start(start), fontAsRead(fontAsRead), font(std::move(font)) {}

  /// The character from which the font applies.
  u32 start = 0;

  /// Of a note's run as read, the host's id of the font that the file named. It sits beside the
  /// start, where it costs a run nothing.
  FontId fontAsRead = kNoFontAsRead;
  SharedValue<XlsbFont> font;
};

/// A piece of text that the application keeps up to date.
struct TextField {
  WStr id;
  WStr type;
};

/// Of a DrawingML text body, the text, the base font, the vertical anchoring and the link field are
/// here; the host keeps the rest of it, and the other members serve VML.
struct TextFrame {
  /// Paragraphs are joined by line feeds.
  WStr text;

  /// The font before the first run. Texts read from one font share it.
  SharedValue<XlsbFont> font;
  std::vector<TextFrameRun> runs;

  TextAlignment alignment = TextAlignment::Left;
  TextAnchoringType anchoring = TextAnchoringType::Top;
  TextOrientation orientation = TextOrientation::Horizontal;
  TextDirection direction = TextDirection::Context;
  TextFit fit = TextFit::None;
  bool wrap = true;

  /// None for the default margins.
  RareOptional<TextInsets> insets;

  /// The field that shows the cell of the shape's text link.
  RareOptional<TextField> linkField;
};

}  // namespace drawing
