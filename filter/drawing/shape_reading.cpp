#include "filter/drawing/shape_reading.h"

#include "sdk/drawing_callback.h"

namespace xlsb {

drawing::AbstractShape* ReadShape(XmlElement element, drawing::ShapeTree& layer,
                                  drawing::AbstractShape* parent,
                                  drawing::IKDrawingHelper& helper) {
  auto& callback = helper.GetDrawingCallback();
  // Whatever its namespace: a chart names its shapes in one of its own.
  auto& shape = element.LocalName() == "grpSp" ? callback.createGroupShape(layer, parent)
                                               : callback.createDiagramShape(layer, parent);
  drawing::readTransform(element, shape, helper);
  callback.completeShape(shape);
  if (!helper.IsShapeFiltered(shape)) return &shape;
  callback.removeShape(shape);
  layer.RemoveShape(shape);
  return nullptr;
}

}  // namespace xlsb
