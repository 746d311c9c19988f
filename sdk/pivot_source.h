// Where the rows of a pivot cache come from.
#pragma once

#include <array>
#include <optional>
#include <variant>

#include "sdk/external_books.h"
#include "sdk/host_api.h"
#include "sdk/range.h"

struct PivotWorksheetSource {
  /// A range or a name, as a formula would spell it: Data!A1:D20, Sales, 'C:\d\[b.xlsb]S'!Sales.
  WStr address;

  /// Of the other workbook, when the address names one.
  LinkAnchor anchor{};

  /// Of a reference from a file; their other bits are saved as they were.
  std::optional<u16> flagsAsRead{};
  std::optional<u8> stringFlagsAsRead{};
};

struct PivotConnectionSource {
  /// Its index in IConnections.
  i32 connection = 0;
};

struct PivotConsolidationSet {
  PivotWorksheetSource data;

  /// For each page field, the index of the item that the range stands for; -1 for none.
  std::array<i32, 4> pageItems{-1, -1, -1, -1};
};

/// Several ranges, which page fields tell apart.
struct PivotConsolidationSource {
  bool automaticPage = false;

  /// The names of the items of each page field.
  std::vector<std::vector<WStr>> pages;
  std::vector<PivotConsolidationSet> sets;
};

struct PivotScenarioSource {};

using PivotSource = std::variant<std::monostate, PivotWorksheetSource, PivotConnectionSource,
                                 PivotConsolidationSource, PivotScenarioSource>;

/// The pieces of an address. Each may be missing; there is a range or a name, never both.
struct PivotSourceReference {
  /// Of another workbook.
  WStr bookPath;
  WStr sheetName;
  WStr name;
  std::optional<CellRange> range{};
};

HOST_API PivotSourceReference SplitPivotSourceAddress(WStrView address);
