#pragma once

#include "host/drawing/relations.h"
#include "sdk/shape.h"

namespace host {

/// What a drawing part said of a shape. The nodes lie in the markup store of the shape's layer.
struct ShapeMarkup {
  /// Without the shapes of a group.
  pugi::xml_node element;

  /// The alternate content that the shape was the choice of, with that choice empty; may be null.
  pugi::xml_node alternatives;

  Relations relations;

  /// Whether the shape is only a frame around a part that is not there.
  bool contentMissing = false;

  /// Whether the model holds the link of the shape's click, which keeps only what the model does
  /// not hold.
  bool linkTaken = false;

  /// The text as it was read. While the shape's is the same, the markup's paragraphs stay.
  std::optional<drawing::TextFrame> text;
};

/// None for an element that is no shape.
std::optional<drawing::ShapeKind> ShapeKindOf(pugi::xml_node element);

/// The shape that an element stands for: itself, or the first that its alternate content offers.
/// Null when there is none.
pugi::xml_node ChosenShape(pugi::xml_node element);

// The parts of a shape's element; null when it lacks one.

/// The element with the id and the name.
pugi::xml_node IdentityOf(pugi::xml_node shape);
pugi::xml_node PicturePropertiesOf(pugi::xml_node shape);
pugi::xml_node BlipOf(pugi::xml_node shape);
pugi::xml_node GraphicDataOf(pugi::xml_node shape);

/// What a frame holds, by the URI of its graphic data, and back.
drawing::GraphicKind GraphicKindOf(std::string_view uri);
std::string_view UriOf(drawing::GraphicKind kind);

/// The attributes by which a diagram names its parts, in the order of drawing::SmartArt.
inline constexpr std::string_view kSmartArtAttributes[] = {"dm", "lo", "qs", "cs"};

/// The element of a diagram's data that has the relationship id of its drawing.
pugi::xml_node DrawingLinkOf(const drawing::SmartArt& graphic);

std::optional<drawing::Transform2D> ReadTransformOf(pugi::xml_node shape);
void WriteTransformOf(pugi::xml_node shape, const drawing::Transform2D& transform);

}  // namespace host
