#include "filter/drawing/media_parts.h"

#include "filter/core/import_context.h"
#include "filter/drawing/write_helper.h"
#include "filter/writer/writer_env.h"
#include "sdk/package.h"
#include "sdk/progress.h"

namespace xlsb {
namespace {

void LoadMediaPart(Media& item, OpenXmlPart& part, const KXlsbImportContext& context) {
  context.ThrowIfCancelled();
  item.data = ReadAll(*part.GetStream());
  if (auto* progress = context.GetProgressCallback()) progress->Advance(item.data.size());
}

}  // namespace

void ReadMediaParts(const MediaMap& items, const KXlsbImportContext& context) {
  for (const auto& [name, pending] : items) {
    if (pending.part) LoadMediaPart(*pending.item, *pending.part, context);
  }
}

void WriteWorkbookMediaParts(KXlsbWriterEnv& env) {
  for (const auto& [part, media] : env.DrawingHelper().MediaParts()) {
    env.ThrowIfCancelled();
    part->Persist(media->data);
  }
}

}  // namespace xlsb
