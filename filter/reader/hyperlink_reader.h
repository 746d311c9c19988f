#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"

namespace xlsb {

/// Reads the hyperlinks of a sheet's cells.
class KHyperlinkReader {
 public:
  explicit KHyperlinkReader(const SheetSource& source) : source_(source) {}

  bool Offer();
  /// The uid of the link that follows.
  void SetUid(std::optional<GUID> uid) { uid_ = uid; }

 private:
  void OnBrtHLink(FieldCursor fields);

  const SheetSource& source_;
  std::optional<GUID> uid_;
};

}  // namespace xlsb
