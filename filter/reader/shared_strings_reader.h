#pragma once

#include "filter/core/biff12/record_reader.h"

namespace xlsb {

class KXlsbImportContext;

/// Reads the shared-string part into the context's table. The styles must have been read.
class KSstPartHandler {
 public:
  explicit KSstPartHandler(KXlsbImportContext& context);

  /// Throws kDamagedPart for a list without its end, since cells would lose their texts.
  void Read(IStream& stream);

 private:
  void OnBrtSSTItem(FieldCursor fields);

  KXlsbImportContext& context_;
  KXlsbRecordReader records_;
};

}  // namespace xlsb
