#pragma once

#include "filter/writer/sheet/sheet_target.h"

namespace xlsb {

/// Writes the records that describe a sheet as a whole.
class KSheetPropsWriter {
 public:
  explicit KSheetPropsWriter(const SheetTarget& target) : target_(target) {}

  void WriteSheetProps() const;

  /// Also for a sheet that is not locked.
  void WriteSheetProtection() const;
  void WriteRangeProtection() const;

  /// The parts come first, since the records name them.
  void WriteCustomPropertyParts();
  void WriteCustomPropertyRecords() const;

 private:
  struct CustomPropertyEntry {
    WStr name;
    WStr relationshipId;
  };

  const SheetTarget& target_;
  std::vector<CustomPropertyEntry> customProperties_;
};

}  // namespace xlsb
