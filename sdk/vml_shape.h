// A shape of a VML part, as it passes between the host's parser or writer and the filter. These
// are the fields that the filter reads or sets; the rest of the element stays with the host.
#pragma once

#include <array>
#include <memory>

#include "sdk/vml_client_data.h"

namespace vml {

enum class Unit : u32 {
  /// A number without a unit.
  Bare = 0,
  Em = 1,
  Centimetre = 2,
  Millimetre = 3,
  Inch = 4,
  Point = 5,
  Pica = 6,
  Twip = 9,
  Emu = 10,
  Percent = 11,
  Pixel = 12,
};

struct MUnit {
  double value = 0;
  Unit unit = Unit::Bare;

  friend bool operator==(const MUnit&, const MUnit&) = default;
};

using Length = std::optional<MUnit>;

struct KVmlPoint {
  MUnit x;
  MUnit y;
};

enum class SystemColor : u32 { Window = 5, WindowText = 8 };

/// With nothing stated it is the automatic colour.
struct KVmlColor {
  /// 0xRRGGBB.
  std::optional<u32> rgb;
  std::optional<u32> paletteIndex;
  std::optional<SystemColor> system;

  friend bool operator==(const KVmlColor&, const KVmlColor&) = default;
};

struct KVmlShapeStyle {
  Length marginLeft;
  Length marginTop;
  Length marginRight;
  Length marginBottom;
  Length width;
  Length height;
  bool wrapsText = true;

  friend bool operator==(const KVmlShapeStyle&, const KVmlShapeStyle&) = default;
};

/// What may be drawn of the outline.
struct KVmlPath {
  std::optional<bool> extrusionOk;
  std::optional<bool> strokeOk;
  std::optional<bool> shadowOk;
  std::optional<bool> fillOk;
};

enum class RunUnderline { None, Single, Double };

struct KVmlTextRunPr {
  WStr typeFace;

  /// In twips; 0 when it is not stated.
  u16 size = 0;
  std::optional<u8> charset;
  u8 pitchFamily = 0;
  bool bold = false;
  bool italic = false;
  bool deleteLine = false;
  bool subScript = false;
  bool supScript = false;
  RunUnderline underline = RunUnderline::None;

  /// Empty when it is not stated.
  std::optional<KVmlColor> color;

  friend bool operator==(const KVmlTextRunPr&, const KVmlTextRunPr&) = default;
};

struct KVmlTextRun {
  WStr text;
  KVmlTextRunPr properties;
};

struct KVmlTextPara {
  std::vector<KVmlTextRun> runs;
  std::optional<KVmlTextRunPr> endParaRunPr;
};

struct KVmlTextBlock {
  std::optional<HAlign> align;
  std::vector<KVmlTextPara> paras;
};

enum class LayoutFlow : u32 {
  Horizontal = 0,
  Vertical = 1,
  VerticalIdeographic = 2,
  BottomToTop = 4,
  TopToBottom = 5,
};

enum class TextDir : u32 { Context = 0, LeftToRight = 1, RightToLeft = 2 };

struct KVmlTextBoxStyle {
  /// Where the text sits, from 0 to 28; none where the style states nothing. VML itself has words
  /// for the first ten.
  std::optional<u8> textAnchor;
  LayoutFlow flow = LayoutFlow::Horizontal;
  std::optional<LayoutFlow> flowAlt;
  TextDir direction = TextDir::Context;
  std::optional<bool> fitShapeToText;
  std::optional<bool> fitTextToShape;
};

struct KVmlTextbox {
  KVmlTextBoxStyle style;

  /// Left, top, right, bottom.
  std::optional<std::array<MUnit, 4>> inset;
  /// The inset as the file spelt it (".1in", a side left out), written back while it gives `inset`.
  WStr insetAsSpelt;
  std::vector<KVmlTextBlock> blocks;
};

enum class InsetMode : u32 { Auto = 0, Custom = 1 };

enum class ShapeCatalog : u32 {
  Shape = 1,
  ShapeType = 2,
  Group = 3,
  /// A rectangle, an oval, a line and the like, each with an element of its own.
  Primitive = 4,
  Image = 12,
};

/// The numbers of the shape types that matter here.
namespace spt {

inline constexpr u32 kPictureFrame = 75;
inline constexpr u32 kHostControl = 201;
inline constexpr u32 kTextBox = 202;
inline constexpr u32 kNoText = 203;

}  // namespace spt

/// The host's part of a shape.
struct Retained;

struct KVmlShape {
  ShapeCatalog catalog = ShapeCatalog::Shape;
  u32 spt = 0;

  /// The definition that the shape refers to, when the part has it.
  std::shared_ptr<const KVmlShape> shapeType;

  /// Whether the shape is written with a reference to a definition of its type.
  bool refersToType = false;

  /// A name; empty for a shape that is known by its number alone.
  WStr id;

  /// The number after "_x0000_s".
  std::optional<u32> indexId;

  std::optional<KVmlShapeStyle> style;

  /// The ends of a line, and the corners of a polyline.
  std::optional<KVmlPoint> from;
  std::optional<KVmlPoint> to;
  std::vector<KVmlPoint> points;

  /// A place in the workbook begins with '#'.
  WStr href;
  WStr title;

  KVmlPath path;
  std::optional<InsetMode> insetMode;
  std::optional<KVmlTextbox> textbox;
  std::optional<KVmlClientData> clientData;

  std::shared_ptr<const Retained> retained;

  /// Of a group, the members that are saved in it. Their styles place them on the sheet, as those
  /// of the shapes that the host hands the filter do.
  std::vector<KVmlShape> members;

  bool IsPictureFrame() const {
    return catalog == ShapeCatalog::Shape && spt == spt::kPictureFrame;
  }

  KVmlShapeStyle& MakeShapeStyle() { return style ? *style : style.emplace(); }
  KVmlTextbox& MakeTextbox() { return textbox ? *textbox : textbox.emplace(); }
  KVmlClientData& MakeClientData() { return clientData ? *clientData : clientData.emplace(); }
};

}  // namespace vml
