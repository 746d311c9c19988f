#pragma once

#include <map>
#include <unordered_map>

#include "filter/drawing/helper_state.h"
#include "sdk/linked_formula.h"
#include "sdk/sheet_metrics.h"

class IBook;

namespace chart {
class KCTChart;
}

namespace xlsb {

class KXlsbImportContext;

/// A media item that waits for the bytes of its part.
struct PendingMedia {
  Media* item = nullptr;

  /// Null for a linked picture.
  OpenXmlPart* part = nullptr;
};

/// By the name of the part, or by a slash and the target of the link.
using MediaMap = std::map<WStr, PendingMedia>;

/// The helper of everything that reads drawings, VML and pictures, one for each open.
class KXlsxDrawingHelper final
    : public KHelperState<drawing::IKDrawingHelper, drawing::DrawingReadCallback> {
 public:
  explicit KXlsxDrawingHelper(KXlsbImportContext& context) : context_(context) {}

  KXlsbImportContext& Context() const { return context_; }
  IBook& GetBook() const;

  Media* GetRelationshipMedia(WStrView id) final;
  bool IsShapeFiltered(const drawing::AbstractShape& shape) const final;
  bool CanEnter(const OpenXmlPart& part) const final;
  std::shared_ptr<drawing::IRetainedPart>& RetainedPartOf(const OpenXmlPart& part) final {
    return retained_[&part];
  }

  /// The items met so far.
  const MediaMap& MediaItems() const { return media_; }

  /// Called before a sheet's drawing and VML parts are read, when its rows and columns are in.
  void SetSheet(ISheet& sheet);
  ISheet& Sheet() const { return *sheet_; }
  const ISheetMetrics& Metrics() const { return *metrics_; }

  /// Compiles a reference or a name, with or without its '=', for the current sheet.
  drawing::LinkedFormula ParseFormula(WStrView text) const;

  /// The same for the name of a macro, such as "[0]!Macro1".
  drawing::LinkedFormula ParseMacro(WStrView name) const;

  /// The chart that was read from a part; null before that. Frames that share a part share it.
  std::shared_ptr<chart::KCTChart>& ChartOf(const OpenXmlPart& part) { return charts_[&part]; }

  /// The charts that show a pivot table, which is looked for when every sheet has been read.
  std::vector<std::shared_ptr<chart::KCTChart>>& PivotCharts() { return pivotCharts_; }

 private:
  KXlsbImportContext& context_;
  MediaMap media_;
  std::unordered_map<const OpenXmlPart*, std::shared_ptr<drawing::IRetainedPart>> retained_;
  ISheet* sheet_ = nullptr;
  std::unique_ptr<ISheetMetrics> metrics_;
  std::unordered_map<const OpenXmlPart*, std::shared_ptr<chart::KCTChart>> charts_;
  std::vector<std::shared_ptr<chart::KCTChart>> pivotCharts_;
};

}  // namespace xlsb
