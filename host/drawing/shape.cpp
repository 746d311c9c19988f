/*
 * Holds a shape's place in its layer, its id and its default name; the id is passed on to the
 * layer, and the retained markup answers what the model has no field for.
 */
#include "host/drawing/shape.h"

#include "host/drawing/markup.h"
#include "host/drawing/shape_markup.h"
#include "host/drawing/shape_tree.h"
#include "host/vml/retained.h"
#include "platform/mapping.h"
#include "platform/text.h"

namespace host {
namespace {

using drawing::ShapeKind;

constexpr auto kKindNames = MakeMapping<ShapeKind, WStrView>({
    {ShapeKind::Connector, u"Connector "},
    {ShapeKind::Group, u"Group "},
    {ShapeKind::Picture, u"Picture "},
    {ShapeKind::GraphicFrame, u"Object "},
    {ShapeKind::Ink, u"Ink "},
    {ShapeKind::Comment, u"Comment "},
});

}  // namespace

Shape::Shape(ShapeTree& layer, Shape* parent, u32 id) : layer_(layer), parent_(parent), id_(id) {}

// Defined here because the header only declares ShapeMarkup and VmlMarkup, which unique_ptr needs
// complete to delete.
Shape::~Shape() = default;

drawing::ShapeTree& Shape::Layer() const { return layer_; }

void Shape::SetId(u32 id) {
  id_ = id;
  layer_.TakeId(id);
}

bool Shape::HasScene3D() const {
  return markup && ChildNamed(ChildNamed(markup->element, "spPr"), "scene3d");
}

void Shape::CheckName(u32 number) {
  // A picture without a name becomes "Picture 3" for number 3; a kind missing from the table
  // becomes "Shape 3".
  if (name.empty()) name = WStr(kKindNames.Forward(kind).value_or(u"Shape ")) + IntToText(number);
}

}  // namespace host
