#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"
#include "sdk/sheet_protection.h"

namespace xlsb {

/// Reads the protection of a sheet and its protected ranges.
class KSheetProtectionReader {
 public:
  explicit KSheetProtectionReader(const SheetSource& source) : source_(source) {}

  bool Offer();

  /// At the end of the sheet, since two records make up its protection.
  void HandOver() const;

 private:
  using Switches = std::span<bool SheetProtection::*const>;

  void OnBrtSheetProtection(FieldCursor fields);
  void OnSheetProtectionIso(FieldCursor fields);
  void OnCsProtection(FieldCursor fields);
  void OnCsProtectionIso(FieldCursor fields);
  void OnBrtRangeProtection(FieldCursor fields);
  void OnRangeProtectionIso(FieldCursor fields);

  void ReadLegacyProtection(FieldCursor fields, Switches switches);
  void ReadHashedProtection(FieldCursor fields, Switches switches);
  void MapProtectionFlags(FieldCursor& fields, Switches switches, std::vector<u32>& words);

  const SheetSource& source_;
  SheetProtection protection_;
  bool read_ = false;
};

}  // namespace xlsb
