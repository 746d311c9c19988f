/*
 * Collects the filter's progress fields in one report, with a setter for each kind of value; a
 * field that a setter does not handle is ignored.
 */
#include "host/application/host_progress.h"

namespace host {

// Only the first report of a request names the file.
void HostProgress::Reset() { report_ = {.fileName = std::move(report_.fileName)}; }

void HostProgress::SetBlock(ProgressField field, const ProgressStatus& status) {
  if (field == ProgressField::Status) report_.status = status;
}

void HostProgress::SetText(ProgressField field, WStrView text) {
  if (field == ProgressField::FileName) report_.fileName = text;
}

void HostProgress::SetValue(ProgressField field, u32 value) {
  switch (field) {
    case ProgressField::Total: report_.total = value; break;
    case ProgressField::Position: report_.position = value; break;
    case ProgressField::Phase: report_.phase = static_cast<ProgressPhase>(value); break;
    case ProgressField::Save:
    // Either field marks a save whatever its value, even 0, and the mark stays until Reset.
    case ProgressField::BackgroundSave: report_.saving = true; break;
    default: break;
  }
}

}  // namespace host
