#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"

namespace xlsb {

/// Reads the hyperlinks of a sheet's cells.
class KHyperlinkReader {
 public:
  explicit KHyperlinkReader(const SheetSource& source) : source_(source) {}

  bool Offer();

 private:
  void OnBrtHLink(FieldCursor fields) const;

  const SheetSource& source_;
};

}  // namespace xlsb
