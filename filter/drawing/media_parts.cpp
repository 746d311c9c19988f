#include "filter/drawing/media_parts.h"

#include "filter/core/import_context.h"
#include "filter/drawing/write_helper.h"
#include "filter/writer/writer_env.h"
#include "sdk/package.h"
#include "sdk/progress.h"

namespace xlsb {
namespace {

// The rest of the content is checked at the end of the open, a block at a time.
void LoadMediaPart(Media& item, OpenXmlPart& part, const KXlsbImportContext& context) {
  context.ThrowIfCancelled();
  item.packed = part.Packed();
  item.head.resize(std::min<u64>(kMediaSignatureSize, item.packed->Size()));
  item.head.resize(ReadSome(*part.GetStream(), item.head));
  if (auto* progress = context.GetProgressCallback()) progress->Advance(item.packed->Size());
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
    media->PersistInto(*part);
  }
}

}  // namespace xlsb
