// The one class of everything that floats over a sheet. What the filter has a use for is a member
// here; the host keeps the rest of a shape's markup, and writes the members over it.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "sdk/embedded_object.h"
#include "sdk/form_control.h"
#include "sdk/linked_formula.h"
#include "sdk/rare_optional.h"
#include "sdk/shape_anchor.h"
#include "sdk/text_frame.h"

struct Media;

namespace chart {
class KCTChart;
}

namespace drawing {

class AbstractShape;
class IRetainedPart;
class ShapeTree;
struct SmartArt;

enum class ShapeKind : u8 { Shape, Connector, Group, Picture, GraphicFrame, Ink, Comment };

/// What a graphic frame holds.
enum class GraphicKind {
  None,
  Chart,
  Slicer,
  Timeline,
  SmartArt,
  WebExtension,
  /// Nothing but the place of a control or an object that the VML part describes.
  LegacyTwin,
  /// Something that the host keeps whole, such as an extended chart.
  Other,
};

/// Of these, only the member of its kind is set, and only when its part could be read.
struct GraphicData {
  GraphicKind kind = GraphicKind::None;
  std::shared_ptr<chart::KCTChart> chart;
  WStr slicerName;
  std::shared_ptr<SmartArt> smartArt;
  std::shared_ptr<IRetainedPart> webExtension;
};

/// What an extension of the host has attached to a shape or a cell image.
struct ShapeExtData {
  WStr type;
  WStr data;
};

/// What makes a shape the note of a cell. Its text is the shape's.
struct CommentData {
  CellAddress cell;
  /// Held once for all the comments of one author.
  SharedValue<WStr> author;
  GUID guid;

  /// False for a comment whose file gave it no text at all, not even an empty one.
  bool hasText = true;

  /// Its text names no font, not even for its start: it shows in the default font of comments.
  bool plainText = false;

  /// Its runs are those of its file, which keeps two runs apart even where they share a font.
  bool runsAsRead = false;

  /// The flags of its file's text; the bits besides whether it has runs and phonetic text are
  /// saved as they were.
  std::optional<u8> textFlagsAsRead{};

  /// Of runs as read, the host's id of the font that the file named for the start of the text; each
  /// later run holds its own. A file may list one font twice, and a run names either copy.
  FontId startFontAsRead = kNoFontAsRead;

  /// What the revisions of a shared book know it by.
  RareOptional<GUID> uid;
};

/// A script of a web page that was once saved as a workbook. It is never run.
struct ShapeScript {
  enum class Language : u32 { JavaScript = 0, VisualBasic = 1, Asp = 2, Other = 3 };
  enum class Location : u32 { Head = 1, Body = 2 };

  WStr text;
  WStr extendedText;
  std::optional<Language> language;
  std::optional<Location> location;
};

using ShapeList = std::span<const std::unique_ptr<AbstractShape>>;

/// Made and owned by a ShapeTree.
class HOST_API AbstractShape : public Interface {
 public:
  virtual ShapeTree& Layer() const = 0;

  /// Null for a top-level shape.
  virtual AbstractShape* Parent() const = 0;

  /// Of a group, from back to front; valid until one is added or removed.
  virtual ShapeList Children() const = 0;

  /// A new shape has an id that is free in its layer. Those of a file may repeat.
  virtual u32 Id() const = 0;
  virtual void SetId(u32 id) = 0;

  /// Gives a shape that has no name the usual one of its kind, such as "Picture 3".
  virtual void CheckName(u32 number) = 0;

  /// Whether the shape came from a drawing part, and not from VML or from the host alone.
  virtual bool HasDrawingMarkup() const = 0;
  virtual bool HasScene3D() const = 0;

  /// Whether a VML part has described the shape.
  virtual bool HasVmlMarkup() const = 0;

  bool IsGroup() const { return kind == ShapeKind::Group; }
  bool IsChild() const { return Parent() != nullptr; }
  bool IsCamera() const { return cameraRange.has_value(); }

  ShapeKind kind = ShapeKind::Shape;
  bool hidden = false;

  /// Of a camera picture: the number of its VML form, which is not its id. 0 until it has one.
  /// It sits beside the kind, where it costs a shape nothing.
  u32 cameraVmlId = 0;

  WStr name;
  RareOptional<Transform2D> transform;
  ShapeAnchor anchor;
  std::optional<TextFrame> textFrame;

  /// The picture, in the book's pool; null when there is none.
  Media* media = nullptr;

  SharedValue<LinkedFormula> macro;

  /// The cell whose value is the shape's text.
  SharedValue<LinkedFormula> textLink;

  /// Of a camera picture: the cells that it shows.
  RareOptional<LinkedFormula> cameraRange;

  /// Where its form stood in the VML part that it was read from, counted from 0. A save keeps the
  /// forms in that order, which need not be the order of the drawing.
  std::optional<u32> vmlPlace;

  /// The corners that the shape had when its VML form was read. While it keeps them, the form
  /// keeps the place that it stated, which may lie a few pixels off its twin's in the drawing.
  RareOptional<std::pair<AnchorPoint, AnchorPoint>> vmlCorners;

  RareOptional<FormControl> formControl;
  RareOptional<EmbeddedObject> object;
  std::optional<CommentData> comment;
  RareOptional<ShapeScript> script;

  SharedValue<GraphicData> graphic;
  RareOptional<ShapeExtData> extData;
};

}  // namespace drawing
