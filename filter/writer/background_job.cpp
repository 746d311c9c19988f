/*
 * Steps a running background job to its end within the call, showing progress and polling for a
 * cancel before each step.
 */
#include "filter/writer/background_job.h"

#include "filter/writer/writer_env.h"
#include "platform/keyboard.h"
#include "sdk/background_job.h"
#include "sdk/break_io.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {

void FinishBackgroundJob(const KXlsbWriterEnv& env) {
  auto& job = env.Book().Get<IBackgroundJob>();
  if (!job.IsRunning()) return;

  auto* breakIo = env.BreakIO();
  if (breakIo) breakIo->SaveStartPosition();
  while (!job.IsDone()) {
    if ((breakIo && breakIo->IsCancelled()) || IsKeyDown(VirtualKey::Escape)) {
      // The job is closed as cancelled before the throw, which would otherwise leave it running.
      job.Finish(/*cancelled=*/true);
      Throw(kCancelled);
    }
    job.Step();
    if (breakIo) breakIo->AdvanceFromBase(job.Progress());
  }
  job.Finish(/*cancelled=*/false);
}

}  // namespace xlsb
