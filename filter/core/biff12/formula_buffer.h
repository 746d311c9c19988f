#pragma once

#include "filter/core/biff12/field_writer.h"

namespace xlsb {

/// A parsed formula, ready for KXlsbRecordWriter::WriteFormula.
struct XlsbFormulaBuffer {
  /// The tokens, and what does not fit in them.
  FieldWriter rgce;
  FieldWriter rgcb;

  /// The size in a record, with both counts.
  size_t StoredSize() const {
    return 2 * sizeof(u32) + rgce.Written().size() + rgcb.Written().size();
  }

  void Clear() {
    rgce.Clear();
    rgcb.Clear();
  }
};

}  // namespace xlsb
