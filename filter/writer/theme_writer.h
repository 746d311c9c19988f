#pragma once

namespace xlsb {

class KXlsbWriterEnv;

/// Adds the theme part, and lets the host write the book's theme into it.
void WriteThemePart(KXlsbWriterEnv& env);

}  // namespace xlsb
