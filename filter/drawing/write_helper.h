#pragma once

#include <unordered_map>

#include "filter/drawing/helper_state.h"
#include "sdk/shape.h"

struct PartType;

namespace xlsb {

class KXlsbWriterEnv;

/// A part that is related already and whose content is still to be written.
template <class Content>
struct QueuedPart {
  OpenXmlPart* part = nullptr;
  const Content* content = nullptr;
};

using RetainedPartQueue = std::vector<QueuedPart<drawing::IRetainedPart>>;

/// The helper of everything that writes drawings, VML and pictures, one for each save.
class KOoxmlWriteDrawingHelper
    : public KHelperState<drawing::IKWriteDrawingHelper, drawing::DrawingWriteCallback> {
 public:
  explicit KOoxmlWriteDrawingHelper(KXlsbWriterEnv& env) : env_(env) {}

  KXlsbWriterEnv& Env() const { return env_; }

  /// Called before a sheet's drawing and VML parts are written.
  void SetSheet(ISheet& sheet);
  ISheet& Sheet() const { return *sheet_; }
  const ISheetMetrics& Metrics() const { return *metrics_; }

  /// The current part, which there must be.
  OpenXmlPart& TopPart() const;

  /// The text of a formula on the current sheet, without '=', and with the saved file's numbers for
  /// linked books.
  WStr TokensToFormulaText(const drawing::LinkedFormula& formula) const;

  /// The shape's transform. A frame mostly has one of zeros, and then gets its anchor's box.
  drawing::Transform2D GetExportTransform(const drawing::AbstractShape& shape) const;

  // Media

  drawing::PictureRelationships AddPictureRelationships(const Media& media) final;
  WStr AddImageRelationship(const Media& media, WStrView type = {}) final;
  WStr AddExternalImageRelationship(WStrView target) final;

  /// The one part of an item, not yet related. Null for an item that cannot be saved.
  OpenXmlPart* AddImagePart(const Media& media);

  /// The image parts that were added, in that order.
  std::span<const QueuedPart<Media>> MediaParts() const { return mediaParts_; }

  // Other parts

  drawing::SmartArtIds AddSmartArtParts(const drawing::SmartArt& graphic) final;
  WStr AddInkPart(const drawing::IRetainedPart& ink) final;
  WStr AddXovControlPart(const drawing::IRetainedPart& control) final;
  OpenXmlPart* GetSavedPart(const drawing::IRetainedPart& content) const final;
  void SetSavedPart(const drawing::IRetainedPart& content, OpenXmlPart& part) final;

  /// Each queue is emptied by whoever writes its parts.
  RetainedPartQueue& GetSmartArtQueue() { return smartArtQueue_; }
  RetainedPartQueue& GetInkQueue() { return inkQueue_; }
  RetainedPartQueue& GetControlQueue() { return controlQueue_; }

  void SetChartPart(const chart::KCTChart& chart, OpenXmlPart& part) {
    chartParts_[&chart] = &part;
  }

  /// Null when the chart has none.
  OpenXmlPart* GetChartPart(const chart::KCTChart& chart) const;

  // Shapes with a VML form

  bool IsLegacyShape(const drawing::AbstractShape& shape) const final;
  bool IsLegacyExportShape(const drawing::AbstractShape& shape, bool skipCamera) const final;
  void RegisterLegacyShape(drawing::AbstractShape& shape) final;

  /// In the order of registering. Whoever writes the sheet's VML part empties it.
  std::vector<drawing::AbstractShape*>& LegacyShapes() { return legacyShapes_; }

  /// The number in a registered shape's VML id; 0 for any other shape, and for a note, whose
  /// number is its id.
  u32 GetVmlShapeIndex(const drawing::AbstractShape& shape) const;

 private:
  WStr QueuePart(RetainedPartQueue& queue, const drawing::IRetainedPart& content,
                 const PartType& type);

  KXlsbWriterEnv& env_;
  ISheet* sheet_ = nullptr;
  std::unique_ptr<ISheetMetrics> metrics_;
  std::vector<QueuedPart<Media>> mediaParts_;
  std::unordered_map<const Media*, OpenXmlPart*> imageParts_;
  std::unordered_map<const drawing::IRetainedPart*, OpenXmlPart*> savedParts_;
  std::unordered_map<const chart::KCTChart*, OpenXmlPart*> chartParts_;
  RetainedPartQueue smartArtQueue_;
  RetainedPartQueue inkQueue_;
  RetainedPartQueue controlQueue_;
  std::vector<drawing::AbstractShape*> legacyShapes_;
  std::unordered_map<const drawing::AbstractShape*, u32> vmlShapeIndexes_;
};

class KXlsbWriteDrawingHelper final : public KOoxmlWriteDrawingHelper {
 public:
  using KOoxmlWriteDrawingHelper::KOoxmlWriteDrawingHelper;
};

}  // namespace xlsb
