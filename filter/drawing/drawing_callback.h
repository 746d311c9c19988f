/*
 * Takes the pieces of a shape from the shared drawing reader as it meets them and stores them in
 * the shape, the sheet or the book's statistics. The object holds nothing but references, to the
 * helper, the shape index map and those statistics, so they must outlive it.
 */
#pragma once

#include "sdk/drawing_callback.h"

namespace xlsb {

class KShapeIndexMap;
class KXlsxDrawingHelper;

/// The spreadsheet's side of reading the drawing of the helper's sheet.
class KYqDrawingCallback final : public drawing::DrawingReadCallback {
 public:
  using Shape = drawing::AbstractShape;

  KYqDrawingCallback(KXlsxDrawingHelper& helper, KShapeIndexMap& shapeIndexes);

  Shape& createDiagramShape(drawing::ShapeTree& layer, Shape* parent) override;
  void completeShape(Shape& shape) override;
  Shape* readShape(XmlElement element, drawing::ShapeTree& layer, Shape* parent) override;
  void removeShape(Shape& shape) override;
  void setShapeId(Shape& shape, u32 id) override;
  // Shapes on the sheet are entered in the index map under the number in spid; other shapes, and
  // ids without the VML prefix, are ignored.
  void setShapeSpId(Shape& shape, WStrView spid) override;

  void setShapeOffset(Shape& shape, i64 x, i64 y) override;
  void setShapeExtent(Shape& shape, i64 width, i64 height) override;
  void setShapeRotation(Shape& shape, drawing::Angle angle) override;

  void setShapeMacro(Shape& shape, WStrView name) override;
  void setShapeTextLink(Shape& shape, WStrView text) override;
  // False, with nothing read, for a shape that is not on the sheet's own layer.
  bool readCamera(Shape& shape, XmlElement cameraTool) override;
  bool readHyperlink(Shape& shape, XmlElement click) override;

  void readTextBox(Shape& shape, XmlElement body) override;
  // Only a TxLink field is taken; for another type the answer is empty.
  std::optional<drawing::TextField> readTextBoxFld(XmlElement field) override;
  XlsbFont getBaseStyle() override;
  void readPaletteColor(XlsbColor& color, WStrView index) override;

  void readChart(Shape& shape, WStrView relationshipId) override;
  void readSlicer(Shape& shape, WStrView name) override;
  void readWebExtension(Shape& shape, WStrView relationshipId) override;
  void readStrRefForChart(chart::ChartReference& reference, std::span<const WStr> cache) override;
  void collectChartInfo(u32 series, u32 points, u32 labels) override;

 private:
  /// False for a shape on a chart, whose ids have nothing to do with the sheet's VML part.
  bool IsOnSheet(const Shape& shape) const;

  KXlsxDrawingHelper& helper_;
  KShapeIndexMap& shapeIndexes_;
  drawing::DrawingStatistics& statistics_;
};

}  // namespace xlsb
