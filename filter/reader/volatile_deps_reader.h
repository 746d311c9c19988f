#pragma once

#include "filter/core/biff12/record_reader.h"

namespace xlsb {

class KXlsbImportContext;

/// Tells the host which cells depend on real-time data. The topics themselves are not read.
class KVolatileDepsPartHandler {
 public:
  explicit KVolatileDepsPartHandler(KXlsbImportContext& context);

  /// Reads a damaged part as far as it goes.
  void Read(IStream& stream);

 private:
  void OnBrtVolRef(FieldCursor fields);

  KXlsbImportContext& context_;
  KXlsbRecordReader records_;
};

}  // namespace xlsb
