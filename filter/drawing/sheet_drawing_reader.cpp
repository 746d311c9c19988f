/*
 * Remembers the relationship ids that a sheet's records give for its drawing and background
 * picture, then reads both parts on request. Offer has to see the records before either read; an
 * id that never came leaves that read with nothing to do.
 */
#include "filter/drawing/sheet_drawing_reader.h"

#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/drawing/drawing_callback.h"
#include "filter/drawing/drawing_reader.h"
#include "filter/drawing/read_helper.h"
#include "sdk/package_parts.h"

namespace xlsb {

bool KSheetDrawingReader::Offer() {
  static constexpr auto kHandlers = MakeHandlerMap<KSheetDrawingReader>({
      {BrtDrawing, &KSheetDrawingReader::OnBrtDrawing},
      {BrtBkHim, &KSheetDrawingReader::OnBrtBkHim},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

void KSheetDrawingReader::ReadDrawing(KShapeIndexMap& shapeIndexes) const {
  auto* part = drawingId_.empty() ? nullptr : source_.part.GetDrawingPart(drawingId_);
  if (!part) return;

  auto& helper = source_.context.DrawingHelper();
  // The sheet is set before any shape is read, because formulas in the drawing are compiled
  // against it.
  helper.SetSheet(source_.sheet);
  const drawing::LayerLock lock(source_.sheet.Get<ISheetDrawing>().Layer());
  const drawing::PartScope scope(helper, *part);
  KYqDrawingCallback callback(helper, shapeIndexes);
  // Declared after the callback, so it is destroyed first and the helper never holds a pointer to
  // a dead callback.
  const auto installed = helper.UseDrawingCallback(callback);
  KDrawingHandler handler(helper);
  part->Read(handler, source_.context.GetProgressCallback());
}

void KSheetDrawingReader::ReadBackgroundPicture() const {
  if (backgroundId_.empty()) return;
  auto& helper = source_.context.DrawingHelper();
  // GetRelationshipMedia looks the id up in the current part, so the sheet's part must be on the
  // stack.
  const drawing::PartScope scope(helper, source_.part);
  source_.sheet.Get<IBackgroundPicture>().SetPicture(helper.GetRelationshipMedia(backgroundId_));
}

}  // namespace xlsb
