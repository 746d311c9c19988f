#pragma once

#include "filter/formula/decoder.h"
#include "filter/reader/sheet_source.h"
#include "sdk/sparklines.h"

namespace xlsb {

struct FrtHeader;

/// Reads a sheet's sparkline groups. A group outside their block is ignored, as is a sparkline
/// outside a group.
class KSparklineReader {
 public:
  explicit KSparklineReader(const SheetSource& source)
      : source_(source), decoder_(source.context) {}

  bool Offer();

 private:
  void OnBeginSparklineGroups(FieldCursor) { inBlock_ = true; }
  void OnBeginSparklineGroup(FieldCursor fields);
  void OnSparkline(FieldCursor fields);
  void OnEndSparklineGroup(FieldCursor) { HandOverGroup(); }
  void OnEndSparklineGroups(FieldCursor fields);

  /// Empty unless the header has exactly one formula, and that decodes.
  TokenVector ReadFrtFormulaAt(FrtHeader& header);
  void HandOverGroup();

  const SheetSource& source_;
  KXlsbFormulaDecoder decoder_;
  bool inBlock_ = false;
  std::optional<SparklineGroup> group_;
};

}  // namespace xlsb
