#pragma once

namespace xlsb {

class KXlsbWriterEnv;

/// Runs what is left of the book's background job, whose results the sheets may need. Throws
/// kCancelled when the user cancels or holds Esc down.
void FinishBackgroundJob(const KXlsbWriterEnv& env);

}  // namespace xlsb
