#pragma once

#include "filter/core/biff12/record_reader.h"
#include "sdk/sup_book_source.h"

namespace xlsb {

/// The text of a RichStr, cut to what a cell can hold.
WStr ReadPlainText(FieldCursor& fields);

/// Hands the host the rows of one request, and reads the sheet no further than the last of them.
class KSheetScan {
 public:
  /// All three are borrowed.
  KSheetScan(const SheetRangesRequest& request, std::span<const WStr> sharedStrings,
             ISupBookDefinitions& host);

  /// Throws for a damaged part.
  void Read(IStream& sheet);

  /// Tells the request's listener, and stores the requested rows below the data.
  void Finish();

 private:
  /// False for a row below the request.
  bool OnBrtRowHdr(FieldCursor fields);
  void OnCell(RecordType type, FieldCursor fields);
  std::optional<Scalar> ReadValue(RecordType type, FieldCursor& fields) const;
  void HandOverPendingRow();
  void StoreEmptyRowsThrough(i32 lastRow);

  const SheetRangesRequest& request_;
  std::span<const WStr> sharedStrings_;
  ISupBookDefinitions& host_;
  /// For each row up to the request's last.
  std::vector<bool> wanted_;
  i32 lastHandedOver_ = -1;
  std::optional<i32> pendingRow_;
  std::optional<i32> lastColumn_;
  std::vector<SourceCell> cells_;
};

}  // namespace xlsb
