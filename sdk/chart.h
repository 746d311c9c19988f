// A chart. The host keeps its markup and its cached values; what ties it to the book is here.
#pragma once

#include "sdk/drawing.h"
#include "sdk/retained_part.h"

namespace chart {

enum class ReferenceRole {
  SeriesName,
  Categories,
  Values,
  BubbleSizes,
  DataLabelsRange,
  DataLabel,
  /// A title, error bars and the like.
  Other,
};

struct ChartReference {
  ReferenceRole role = ReferenceRole::Other;

  /// The order of the series that it belongs to.
  std::optional<u32> series;

  /// The host reads and writes the text alone.
  drawing::LinkedFormula formula;

  /// What a title or a label that is linked to a cell showed when it was saved. The host saves its
  /// cached values, not this.
  WStr shownText;
};

class HOST_API KCTChart : public Interface {
 public:
  /// In the order of the markup.
  virtual std::span<ChartReference> References() = 0;

  /// The shapes that were drawn on the chart. One that is added has no place, and is not saved.
  virtual drawing::ShapeTree& UserShapes() = 0;

  /// Writes the chart into the helper's current part, which is new, adds the parts that it leads
  /// to, and finishes it.
  virtual void exportChart(drawing::IKWriteDrawingHelper& helper) = 0;

  /// The pivot table that the chart shows, as in "[Book.xlsb]Sheet1!PivotTable1"; empty for none.
  WStr pivotSource;

  /// The sheet of that table, once it is known. Its name holds over the one in `pivotSource`.
  const ISheet* pivotSheet = nullptr;
};

/// Reads the helper's current part, and the shapes on the chart. Null when the part is malformed.
HOST_API std::shared_ptr<KCTChart> ReadChart(drawing::IKDrawingHelper& helper, ISheet& sheet);

}  // namespace chart
