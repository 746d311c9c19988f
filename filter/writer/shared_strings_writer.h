#pragma once

#include "sdk/strings.h"

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// Writes the shared-string part, after the sheets. A book without text cells gets none.
class KSharedStringsPartWriter {
 public:
  explicit KSharedStringsPartWriter(KXlsbWriterEnv& env) : env_(env) {}

  void Write();

 private:
  void WriteItem(KXlsbRecordWriter& out, const RichText& text);

  KXlsbWriterEnv& env_;
};

}  // namespace xlsb
