/*
 * Gives the shared drawing writer the spreadsheet's answers and markup for a shape. What can be
 * written is decided shape by shape, and the markup goes to the writer passed in, with
 * relationships put on the helper's top part. Between calls the object keeps a reference to the
 * helper, which must outlive it, and one flag for camera shapes.
 */
#pragma once

#include "sdk/drawing_callback.h"

namespace xlsb {

class KXlsbWriteDrawingHelper;

/// The spreadsheet's side of writing the drawing of the helper's sheet.
class KYqDrawingWriteCallback final : public drawing::DrawingWriteCallback {
 public:
  using Shape = drawing::AbstractShape;

  explicit KYqDrawingWriteCallback(KXlsbWriteDrawingHelper& helper) : helper_(helper) {}

  bool isShapeNeedExport(const Shape& shape) const override;
  // Empty for a shape that is not to be written; otherwise the shape's name is checked first,
  // which may change the shape.
  std::optional<drawing::ShapeForm> exportForm(Shape& shape) override;
  WStr encodeVmlShapeId(const Shape& shape) const override;

  bool hasTextFrame(const Shape& shape) const override;
  void writeTextBox(XmlElement body, const Shape& shape) override;
  drawing::TextAnchoringType validateTxtAnchor(drawing::TextAnchoringType anchoring) const override;

  void writeMacroAtt(IXmlWriter& writer, const Shape& shape) override;
  void writeTextLinkAttr(IXmlWriter& writer, const Shape& shape) override;
  void writeHyperlink(IXmlWriter& writer, const Shape& shape) override;
  // Holds for the writeCameraInfo calls that follow, until it is set again.
  void setWriteCameraInfo(bool withRange) override { writeCameraRange_ = withRange; }
  void writeCameraInfo(IXmlWriter& writer, const Shape& shape) override;
  void writeExtList(IXmlWriter& writer, const Shape& shape) override;

  void writeChart(IXmlWriter& writer, const Shape& shape) override;
  WStr getWebExtensionHostShapeArgs(const Shape& shape) override;

  void writeSlicer(IXmlWriter& writer, const Shape& shape) override;
  void writeSlicerFallBack(IXmlWriter& writer, const Shape& shape) override;
  void writeSlicerAsPic(IXmlWriter& writer, const Shape& shape) override;

 private:
  bool IsGraphicSaved(const drawing::GraphicData& graphic) const;
  void WriteFormulaAttr(IXmlWriter& writer, WStrView name,
                        const drawing::LinkedFormula& formula) const;

  KXlsbWriteDrawingHelper& helper_;
  bool writeCameraRange_ = true;
};

}  // namespace xlsb
