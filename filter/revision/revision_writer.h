#pragma once

namespace xlsb {

class KXlsbWriterEnv;

/// Writes the headers, the logs and the users of a book that keeps a history. Logs that the book's
/// file holds are copied from it, so the save fails when they can no longer be read there.
void WriteRevisions(KXlsbWriterEnv& env);

}  // namespace xlsb
