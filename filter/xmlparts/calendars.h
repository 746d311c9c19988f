#pragma once

namespace xlsb {

class KXlsbWriterEnv;

/// Writes the first of the book's calendars as a custom XML item, when it has any. The item has no
/// reader: an open leaves it in the host's store.
void WriteCustomCalendars(const KXlsbWriterEnv& env);

}  // namespace xlsb
