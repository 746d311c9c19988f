// The settings that hold for a whole sheet, and the data that macros and add-ins attach to it.
#pragma once

#include <optional>

#include "sdk/format.h"
#include "sdk/service.h"

struct SheetProperties {
  XlsbColor tabColor;
  bool showPageBreaks = true;

  /// A filter hides rows.
  bool filterMode = false;

  // Of the outline.
  bool applyStyles = false;
  bool summaryRowsBelow = true;
  bool summaryColumnsRight = true;
  bool showOutlineSymbols = true;

  /// Whether the sheet's formulas are calculated in full when the book opens, as its file says;
  /// none for a sheet that follows the book.
  std::optional<bool> fullCalculationOnLoad;
};

class ISheetProperties : public Service<SheetService::Properties> {
 public:
  virtual const SheetProperties& Properties() const = 0;
  virtual void SetProperties(const SheetProperties& properties) = 0;
};

struct CustomSheetProperty {
  WStr name;

  /// Mostly UTF-16 text without a terminator, but it may be anything.
  Bytes value;
};

class ICustomSheetProperties : public Service<SheetService::CustomProperties> {
 public:
  /// In the order of adding; names may repeat.
  virtual std::span<const CustomSheetProperty> All() const = 0;
  virtual void Add(CustomSheetProperty property) = 0;
};
