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
  void OnBrtBeginSparklineGroups(FieldCursor) { inBlock_ = true; }
  void OnBrtBeginSparklineGroup(FieldCursor fields);
  void OnBrtSparkline(FieldCursor fields);
  void OnBrtEndSparklineGroup(FieldCursor) { HandOverGroup(); }
  void OnBrtEndSparklineGroups(FieldCursor fields);

  /// Empty unless the header has exactly one formula, and that decodes.
  TokenVector ReadFrtFormulaAt(FrtHeader& header);
  void HandOverGroup();

  const SheetSource& source_;
  KXlsbFormulaDecoder decoder_;
  bool inBlock_ = false;
  std::optional<SparklineGroup> group_;
};

}  // namespace xlsb
