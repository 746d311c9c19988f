#pragma once

#include <map>
#include <vector>

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"
#include "sdk/sheet_protection.h"

namespace xlsb {

/// Reads the protection of a sheet and its protected ranges.
class KSheetProtectionReader {
 public:
  explicit KSheetProtectionReader(const SheetSource& source) : source_(source) {}

  bool Offer();

  /// At the end of the sheet, since two records make up its protection and each hashed range.
  void HandOver();

  /// A record of the sheet's protection was there.
  bool HasProtection() const { return read_; }

 private:
  using Switches = std::span<bool SheetProtection::*const>;

  void OnBrtSheetProtection(FieldCursor fields);
  void OnBrtSheetProtectionIso(FieldCursor fields);
  void OnBrtCsProtection(FieldCursor fields);
  void OnBrtCsProtectionIso(FieldCursor fields);
  void OnBrtRangeProtection(FieldCursor fields);
  void OnBrtRangeProtectionIso(FieldCursor fields);

  void ReadLegacyProtection(FieldCursor fields, Switches switches);
  void ReadHashedProtection(FieldCursor fields, Switches switches);
  void MapProtectionFlags(FieldCursor& fields, Switches switches, std::vector<u32>& words);

  const SheetSource& source_;
  SheetProtection protection_;
  bool read_ = false;
  /// In the order of the file.
  std::vector<ProtectedRange> ranges_;
  /// The hashed ranges whose record for older readers is yet to come, by title.
  std::map<WStr, size_t> awaitingLegacy_;
};

}  // namespace xlsb
