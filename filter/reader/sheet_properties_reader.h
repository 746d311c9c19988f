#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"

struct PrintSettings;

namespace xlsb {

/// Reads the settings of a whole sheet, its code name and its custom properties.
class KSheetPropertiesReader {
 public:
  /// `print` is told whether the sheet is fitted to pages.
  KSheetPropertiesReader(const SheetSource& source, PrintSettings& print)
      : source_(source), print_(print) {}

  bool Offer();

  /// At the end of the sheet: whether it is calculated in full on opening, which a file always
  /// says.
  void HandOverCalculation() const;

  /// At the end of the sheet. A property whose part is missing has an empty value.
  void ReadCustomProperties() const;

 private:
  struct CustomPropertyEntry {
    WStr name;
    WStr relationshipId;
  };

  void OnBrtWsProp(FieldCursor fields);
  void OnCsProp(FieldCursor fields);
  void OnSheetCalcFlag(FieldCursor fields);
  void OnCustomProperty(FieldCursor fields);

  Bytes ReadCustomProperty(WStrView relationshipId) const;

  const SheetSource& source_;
  PrintSettings& print_;
  std::vector<CustomPropertyEntry> customProperties_;
  bool fullCalculationOnLoad_ = false;
};

}  // namespace xlsb
