// The host reads and writes the markup of a shape. Wherever the spreadsheet has a say in it, it
// calls one of these. What a callback does not override suits a shape that is on no sheet.
#pragma once

#include "sdk/drawing.h"
#include "sdk/xml.h"
#include "sdk/xml_writer.h"

namespace chart {
struct ChartReference;
}

namespace drawing {

class IKDrawingHelper;
class IKWriteDrawingHelper;

/// Called in the order of the document, with the part that is being read on top of the helper's
/// stack.
class HOST_API DrawingReadCallback : public Interface {
 public:
  /// A new shape or group, at the top of `layer` or in the group `parent`.
  virtual AbstractShape& createDiagramShape(ShapeTree& layer, AbstractShape* parent) = 0;
  virtual AbstractShape& createGroupShape(ShapeTree& layer, AbstractShape* parent) {
    return layer.CreateShape(ShapeKind::Group, parent);
  }

  /// The whole shape has been read.
  virtual void completeShape(AbstractShape& shape) = 0;

  /// Makes, reads and completes the shape of an sp, cxnSp, grpSp, graphicFrame, pic or contentPart
  /// element that the host meets in what it reads: a member of a group, a shape on a chart. Null
  /// when the shape is dropped.
  virtual AbstractShape* readShape(XmlElement element, ShapeTree& layer, AbstractShape* parent) = 0;

  /// The shape is about to be destroyed.
  virtual void removeShape(AbstractShape& /*shape*/) {}

  virtual void setShapeId(AbstractShape& shape, u32 id) { shape.SetId(id); }

  /// `spid` is the id of the shape's form in the VML part.
  virtual void setShapeSpId(AbstractShape& /*shape*/, WStrView /*spid*/) {}

  /// The values of a transform, in EMU. A shape that is given none keeps that of its markup.
  virtual void setShapeOffset(AbstractShape& /*shape*/, i64 /*x*/, i64 /*y*/) {}
  virtual void setShapeExtent(AbstractShape& /*shape*/, i64 /*width*/, i64 /*height*/) {}
  virtual void setShapeRotation(AbstractShape& /*shape*/, Angle /*angle*/) {}

  /// The texts of the macro and textlink attributes; empty for one that is absent.
  virtual void setShapeMacro(AbstractShape& shape, WStrView name) {
    shape.macro = LinkedFormula{WStr(name)};
  }

  virtual void setShapeTextLink(AbstractShape& shape, WStrView text) {
    shape.textLink = LinkedFormula{WStr(text)};
  }

  /// These answer false when they leave the element to the host, which then keeps it as it is.
  virtual bool readCamera(AbstractShape& /*shape*/, XmlElement /*cameraTool*/) { return false; }
  virtual bool readHyperlink(AbstractShape& /*shape*/, XmlElement /*click*/) { return false; }

  /// Gives the shape the text frame of its txBody element.
  virtual void readTextBox(AbstractShape& /*shape*/, XmlElement /*body*/) {}

  /// The field when it shows the shape's linked cell.
  virtual std::optional<TextField> readTextBoxFld(XmlElement /*field*/) { return std::nullopt; }

  /// The font of text that states none.
  virtual XlsbFont getBaseStyle() { return {}; }

  /// `index` is the place in the book's palette that a colour of the markup stands for.
  virtual void readPaletteColor(XlsbColor& /*color*/, WStrView /*index*/) {}

  /// These fill in the graphic data of a frame.
  virtual void readChart(AbstractShape& /*shape*/, WStrView /*relationshipId*/) {}
  virtual void readSlicer(AbstractShape& /*shape*/, WStrView /*name*/) {}
  virtual void readWebExtension(AbstractShape& /*shape*/, WStrView /*relationshipId*/) {}

  /// A title or a label of a chart is linked to cells, whose texts were `cache`.
  virtual void readStrRefForChart(chart::ChartReference& /*reference*/,
                                  std::span<const WStr> /*cache*/) {}

  /// How much a chart that was read shows.
  virtual void collectChartInfo(u32 /*series*/, u32 /*points*/, u32 /*labels*/) {}
};

/// As what a shape is written: its element, and what a graphic frame holds.
struct ShapeForm {
  ShapeKind element = ShapeKind::Shape;
  GraphicKind graphic = GraphicKind::None;
};

/// An operation adds to the element that its writer has open. The prefixes xdr, a and r are
/// declared.
class HOST_API DrawingWriteCallback : public Interface {
 public:
  /// False leaves the shape out.
  virtual bool isShapeNeedExport(const AbstractShape& shape) const {
    return shape.kind != ShapeKind::GraphicFrame;
  }

  /// How a shape is written, or none to leave it out. Asked once for each shape that the host
  /// writes by itself, a member of a group or a shape on a chart, just before it does.
  virtual std::optional<ShapeForm> exportForm(AbstractShape& shape) = 0;

  /// The id of the shape's form in the VML part.
  virtual WStr encodeVmlShapeId(const AbstractShape& /*shape*/) const { return {}; }

  /// Whether the shape gets a txBody element, and what brings that up to date.
  virtual bool hasTextFrame(const AbstractShape& /*shape*/) const { return false; }
  virtual void writeTextBox(XmlElement /*body*/, const AbstractShape& /*shape*/) {}

  /// The anchoring that is saved for this one.
  virtual TextAnchoringType validateTxtAnchor(TextAnchoringType anchoring) const {
    return anchoring;
  }

  /// The macro and textlink attributes, and the a:hlinkClick element, of a shape that has them.
  virtual void writeMacroAtt(IXmlWriter& writer, const AbstractShape& shape) {
    if (!shape.macro->text.empty()) writer.WriteAttr(u"macro", shape.macro->text);
  }

  virtual void writeTextLinkAttr(IXmlWriter& /*writer*/, const AbstractShape& /*shape*/) {}
  virtual void writeHyperlink(IXmlWriter& /*writer*/, const AbstractShape& /*shape*/) {}

  /// Whether the camera pictures that follow state their range. At first they do.
  virtual void setWriteCameraInfo(bool /*withRange*/) {}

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

/// Fills a shape that the callback made for an sp, cxnSp, grpSp, graphicFrame, pic or contentPart
/// element with what the element says, and sets its kind. The members of a group are read through
/// the callback's readShape.
HOST_API void readTransform(XmlElement element, AbstractShape& shape, IKDrawingHelper& helper);

/// Writes a shape as `form` says, within alternate content where some readers will not know it. The
/// members of a group are written as the callback's exportForm says. The prefixes xdr, a and r
/// must be declared.
HOST_API void write4Sml(IXmlWriter& writer, AbstractShape& shape, const ShapeForm& form,
                        IKWriteDrawingHelper& helper);

/// The text frame of a txBody element.
HOST_API TextFrame readTextBody(XmlElement body, DrawingReadCallback& callback);

/// Sets the shape's text frame in the element that writeTextBox was given. The paragraphs are made
/// anew, in the style of the first, only when the text or the font is no longer what was read. Of
/// the font, the size, the weight and the slant are set.
HOST_API void writeTextBody(XmlElement body, const AbstractShape& shape,
                            const DrawingWriteCallback& callback);

/// Writes an a:xfrm element.
HOST_API void writeTransform(IXmlWriter& writer, const Transform2D& transform);

}  // namespace drawing
