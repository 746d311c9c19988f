#pragma once

#include "filter/core/biff12/field_writer.h"

namespace xlsb {

/// A parsed formula, ready for KXlsbRecordWriter::WriteFormula.
struct XlsbFormulaBuffer {
  /// The tokens, and what does not fit in them.
  FieldWriter rgce;
  FieldWriter rgcb;

  void Clear() {
    rgce.Clear();
    rgcb.Clear();
  }
};

}  // namespace xlsb
