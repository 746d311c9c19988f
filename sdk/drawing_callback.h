// The host reads and writes the markup of a shape. Wherever the spreadsheet has a say in it, it
// calls one of these. What a callback does not override suits a shape that is on no sheet.
#pragma once

#include "sdk/drawing.h"
#include "sdk/xml.h"
#include "sdk/xml_writer.h"

namespace drawing {

class IKDrawingHelper;
class IKWriteDrawingHelper;

/// Called in the order of the document, with the part that is being read on top of the helper's
/// stack.
class HOST_API DrawingReadCallback : public Interface {
 public:
  virtual AbstractShape& createDiagramShape(ShapeTree& layer, AbstractShape* parent) {
    return layer.CreateShape(ShapeKind::Shape, parent);
  }

  virtual AbstractShape& createGroupShape(ShapeTree& layer, AbstractShape* parent) {
    return layer.CreateShape(ShapeKind::Group, parent);
  }

  /// The whole shape has been read.
  virtual void completeShape(AbstractShape& shape) = 0;

  /// The shape is about to be destroyed.
  virtual void removeShape(AbstractShape& /*shape*/) {}

  virtual void setShapeId(AbstractShape& shape, u32 id) { shape.SetId(id); }

  /// `spid` is the id of the shape's form in the VML part.
  virtual void setShapeSpId(AbstractShape& /*shape*/, WStrView /*spid*/) {}

  virtual void setShapeMacro(AbstractShape& shape, WStrView name) { shape.macro = {WStr(name)}; }

  virtual void setShapeTextLink(AbstractShape& shape, WStrView text) {
    shape.textLink = {WStr(text)};
  }

  /// These answer false when they leave the element to the host, which then keeps it as it is.
  virtual bool readCamera(AbstractShape& /*shape*/, XmlElement /*cameraTool*/) { return false; }
  virtual bool readHyperlink(AbstractShape& /*shape*/, XmlElement /*click*/) { return false; }

  /// The field when it shows the shape's linked cell.
  virtual std::optional<TextField> readTextBoxFld(XmlElement /*field*/) { return std::nullopt; }

  /// The font of text that states none.
  virtual XlsbFont getBaseStyle() { return {}; }

  /// These fill in the graphic data of a frame.
  virtual void readChart(AbstractShape& /*shape*/, WStrView /*relationshipId*/) {}
  virtual void readSlicer(AbstractShape& /*shape*/, WStrView /*name*/) {}
  virtual void readWebExtension(AbstractShape& /*shape*/, WStrView /*relationshipId*/) {}

  virtual void collectChartInfo(u32 /*series*/, u32 /*points*/, u32 /*labels*/) {}
};

/// An operation adds to the element that its writer has open. The prefixes xdr, a and r are
/// declared.
class HOST_API DrawingWriteCallback : public Interface {
 public:
  /// False leaves the shape out.
  virtual bool isShapeNeedExport(const AbstractShape& shape) const {
    return shape.kind != ShapeKind::GraphicFrame;
  }

  /// The id of the shape's form in the VML part.
  virtual WStr encodeVmlShapeId(const AbstractShape& /*shape*/) const { return {}; }

  virtual TextAnchoringType validateTxtAnchor(TextAnchoringType anchoring) const {
    return anchoring;
  }

  virtual void writeMacroAtt(IXmlWriter& writer, const AbstractShape& shape) {
    if (!shape.macro.text.empty()) writer.WriteAttr(u"macro", shape.macro.text);
  }

  virtual void writeTextLinkAttr(IXmlWriter& /*writer*/, const AbstractShape& /*shape*/) {}
  virtual void writeHyperlink(IXmlWriter& /*writer*/, const AbstractShape& /*shape*/) {}

  /// The extension of a camera picture, and an extension list that holds just that.
  virtual void writeCameraInfo(IXmlWriter& /*writer*/, const AbstractShape& /*shape*/) {}
  virtual void writeExtList(IXmlWriter& /*writer*/, const AbstractShape& /*shape*/) {}

  /// The relationship id of the chart element.
  virtual void writeChart(IXmlWriter& /*writer*/, const AbstractShape& /*shape*/) {}

  /// The relationship id of a web extension's part.
  virtual WStr getWebExtensionHostShapeArgs(const AbstractShape& /*shape*/) { return {}; }

  /// The slicer element, and what a reader shows that knows no slicers: a note, or the picture of
  /// a shape that has one.
  virtual void writeSlicer(IXmlWriter& /*writer*/, const AbstractShape& /*shape*/) {}
  virtual void writeSlicerFallBack(IXmlWriter& /*writer*/, const AbstractShape& /*shape*/) {}
  virtual void writeSlicerAsPic(IXmlWriter& /*writer*/, const AbstractShape& /*shape*/) {}
};

/// Makes a shape of an sp, cxnSp, grpSp, graphicFrame, pic or contentPart element, at the top of
/// `layer` or in the group `parent`. Null when the helper has the shape dropped.
HOST_API AbstractShape* readTransform(XmlElement element, ShapeTree& layer, AbstractShape* parent,
                                      IKDrawingHelper& helper);

/// Writes a shape's element, within alternate content where some readers will not know it, and
/// registers the shapes in it that have a VML form. The prefixes xdr, a and r must be declared.
HOST_API void write4Sml(IXmlWriter& writer, AbstractShape& shape, IKWriteDrawingHelper& helper);

/// Writes an a:xfrm element.
HOST_API void writeTransform(IXmlWriter& writer, const Transform2D& transform);

}  // namespace drawing
