// Pivot tables. The host keeps the definition of each and its last layout, and calculates none; the
// values are in the sheet's cells.
#pragma once

#include <array>
#include <optional>

#include "sdk/foreign_blocks.h"
#include "sdk/pivot_filter.h"
#include "sdk/table_styles.h"

struct PivotViewOptions {
  // Layout
  bool rowGrandTotals = true;
  bool columnGrandTotals = true;
  bool dataOnRows = false;
  bool compactNewFields = true;
  bool outlineNewFields = false;
  bool compactData = true;
  bool outlineData = false;
  bool gridDropZones = false;
  bool mergeLabels = false;
  bool pageFieldsDownThenOver = true;
  u8 pageFieldsPerLine = 0;

  /// In characters, from 0 to 127.
  u32 compactIndent = 1;

  /// The place of the data fields on their axis; -1 for the last.
  i32 dataPosition = -1;

  // What is shown
  bool showItemsWithoutDataField = true;
  bool showHeaders = true;
  bool showValuesRow = true;
  bool showDrillButtons = true;
  bool showTips = true;
  bool showPropertyTips = true;
  bool showEmptyRows = false;
  bool showEmptyColumns = false;
  bool showErrorText = false;
  bool showEmptyText = true;
  bool printDrillButtons = false;
  bool printTitles = false;

  // Behaviour
  bool updateOnLoad = false;
  bool enableDrill = true;
  bool preserveFormatting = true;
  bool fitColumnsOnUpdate = false;
  bool subtotalHiddenPageItems = false;
  bool severalFiltersPerField = true;
  bool sortFieldList = false;
  bool sortByCustomLists = true;
  u32 nextChartFormatId = 0;

  // Texts
  WStr dataCaption;
  WStr grandTotalCaption;
  WStr rowHeaderCaption;
  WStr columnHeaderCaption;
  WStr errorText;
  WStr emptyText;

  /// The user's own text about the table, which nothing shows.
  WStr tag;

  // Names of the styles that older versions apply to the page fields, to the table and to the
  // cells that the table leaves when it shrinks.
  WStr pageFieldStyle;
  WStr tableStyle;
  WStr vacatedStyle;

  /// Describe the table to those who cannot see it.
  WStr altText;
  WStr altTextSummary;

  /// Of a table on a cube: what its values are weighted by.
  WStr weightExpression;
};

struct PivotLocation {
  /// Without the page fields. Not valid when the place is unknown.
  CellRange range{-1, -2, -1, -2};

  // Counted from the range's corner.
  i32 firstHeaderRow = 0;
  i32 firstDataRow = 0;
  i32 firstDataColumn = 0;

  u32 pageFieldRows = 0;
  u32 pageFieldColumns = 0;
};

struct PivotItemInfo {
  /// Among the items of the cache's field.
  u32 cacheItem = 0;

  /// Empty when the item goes by its value.
  WStr name;

  bool hidden = false;
  bool collapsed = false;
  bool calculated = false;
  bool missing = false;

  /// The item's flags as the file had them, with what no member above says. None for an item made
  /// here.
  std::optional<u16> flagsAsRead;
};

enum class PivotSortOrder : i32 { Manual = -4135, Ascending = 1, Descending = 2 };

/// How a table shows the field of its cache that has the same index.
struct PivotFieldInfo {
  /// Empty when the field goes by the name it has in the cache.
  WStr name;
  WStr numberFormat;
  std::vector<PivotItemInfo> items;
  PivotSubtotals subtotals;

  PivotSortOrder sortOrder = PivotSortOrder::Manual;

  /// The values that the items are sorted by; none sorts by the labels.
  std::optional<XlsbPivotArea> sortScope;
  bool sortsByDefault = true;

  bool compact = true;
  bool outline = true;
  bool subtotalsAtTop = true;
  bool showItemsWithoutData = false;
  bool blankLineAfterItems = false;
  bool pageBreakAfterItems = false;
  bool repeatLabels = false;
  bool filterIncludesNewItems = false;
  bool allowSeveralPageItems = false;

  /// How many of the top or bottom items the older automatic show keeps, and by which data field.
  u32 autoShowCount = 255;
  i32 autoShowDataField = -1;

  /// The field's two words of flags as the file had them, with what no member above says, such as
  /// where the user may drag the field. None for a field made here.
  std::optional<std::array<u32, 2>> flagsAsRead;

  /// The two words of the field's extension as the file had them, with what `repeatLabels` does
  /// not say. None when the file had no extension.
  std::optional<std::array<u32, 2>> extensionAsRead;
};

enum class PivotLineKind : u32 { Data = 0, Blank = 1, GrandTotal = 2, Subtotal = 3 };

/// A row or a column of the table as it was last laid out.
struct PivotLine {
  PivotLineKind kind = PivotLineKind::Data;

  /// Of a subtotal; none for the automatic one.
  std::optional<PivotSummary> summary;

  u32 dataField = 0;

  /// How many leading items are those of the line before, and so are not listed.
  u32 repeatedItems = 0;
  std::vector<u32> items;

  /// The byte after the line's type as the file had it. None for a line made here.
  std::optional<u8> flagsAsRead;
};

struct PivotAxisLayout {
  /// Outermost first; may hold kPivotDataField.
  std::vector<i32> fields;
  std::vector<PivotLine> lines;
};

struct PivotPageField {
  i32 field = 0;

  /// None when all items, or several, are selected.
  std::optional<u32> item;
};

enum class PivotShowAs : u32 {
  Value = 0,
  PercentOfTotal = 1,
  PercentOfColumn = 2,
  PercentOfRow = 3,
  PercentOfBase = 4,
  PercentOfParent = 5,
  PercentOfParentRow = 6,
  PercentOfParentColumn = 7,
  Difference = 8,
  PercentDifference = 9,
  RunningTotal = 10,
  PercentOfRunningTotal = 11,
  RankAscending = 12,
  RankDescending = 13,
  Index = 14,
};

enum class PivotBaseItem : u32 { Previous = 0, Next = 1, Given = 2 };

struct PivotDataFieldInfo {
  WStr name;
  i32 sourceField = kNoPivotField;
  PivotSummary summary = PivotSummary::Sum;
  WStr numberFormat;

  PivotShowAs showAs = PivotShowAs::Value;
  i32 baseField = kNoPivotField;
  PivotBaseItem baseItemKind = PivotBaseItem::Given;
  i32 baseItem = -1;

  /// The byte that says whether a name follows, with the bits beside that, as the file had it.
  std::optional<u8> nameFlagsAsRead;

  /// What the data field's extension holds after the way to show data, as the file had it. None
  /// when the file had no extension.
  std::optional<std::array<u8, 5>> extensionAsRead;
};

/// What a format does to its area; a value of a later version is kept as it is.
enum class PivotFormatAction : u8 { Blank = 0, Formatting = 1 };

struct PivotFormat {
  XlsbPivotArea area;

  Dxf format;
  PivotFormatAction action = PivotFormatAction::Formatting;

  /// The word that holds the action as the file had it. None for a format made here.
  std::optional<u16> flagsAsRead;
};

/// How a chart of the table shows the series, or the point, that the area names.
struct PivotChartFormat {
  /// Which of the table's charts; below PivotViewOptions::nextChartFormatId.
  u32 chart = 0;

  /// Which of the chart's formats of series.
  u32 format = 0;

  /// Of the whole series, not of one point.
  bool series = false;
  XlsbPivotArea area;

  /// The word that holds `series`, as the file had it. None for a format made here.
  std::optional<u32> flagsAsRead;
};

/// Which cells of the table a conditional format of the sheet follows.
enum class PivotConditionScope : u32 { Selection = 0, Data = 1, Field = 2 };
enum class PivotConditionAreas : u32 { None = 0, All = 1, Row = 2, Column = 3 };

/// Ties the sheet's conditional format whose rule has `priority` to regions of the table, so that
/// it follows them as the table changes.
struct PivotConditionalFormat {
  PivotConditionScope scope = PivotConditionScope::Selection;
  PivotConditionAreas type = PivotConditionAreas::None;
  u32 priority = 0;
  std::vector<XlsbPivotArea> areas;
};

struct PivotTable {
  WStr name;

  /// Names the table to programs that merge the changes of several authors.
  std::optional<GUID> uid;

  /// See IPivotCaches.
  u32 cacheIndex = 0;

  PivotVersions versions;
  PivotViewOptions options;
  PivotLocation location;
  std::vector<PivotFieldInfo> fields;
  PivotAxisLayout rows;
  PivotAxisLayout columns;
  std::vector<PivotPageField> pageFields;
  std::vector<PivotDataFieldInfo> dataFields;
  std::vector<PivotFormat> formats;
  std::vector<PivotChartFormat> chartFormats;
  std::vector<PivotConditionalFormat> conditionalFormats;
  std::vector<PivotFilterDesc> filters;
  TableStyleInfo style;

  /// The view's three words of flags as the file had them, with what the options do not say, such
  /// as whether the user may open the field list. None for a table made here.
  std::optional<std::array<u32, 3>> viewFlagsAsRead;

  /// The view's word of the older automatic formats, as the file had it.
  std::optional<u32> autoFormatAsRead;

  /// Which of the view's texts after its data caption the file gave as empty rather than absent,
  /// in the order of its record: the grand total's caption, the texts for errors and for empty
  /// cells, the three style names, the tag, and the captions of the column and row headers. Saved
  /// as read while they stay empty.
  std::array<bool, 9> emptyTextsAsRead{};

  /// The flags and the value that begin the view's extension, as the file had them.
  std::optional<std::array<u8, 5>> viewExtensionAsRead;

  /// Blocks of records that later versions write at the end of a table and that no published
  /// description of the format names, as the file had them.
  std::vector<ForeignBlock> laterBlocks;
};

/// What the user has selected in a pivot table, by its structure.
struct PivotSelection {
  /// Among the tables of the sheet.
  u32 table = 0;

  XlsbPivotArea area;
  PivotAxis axis = PivotAxis::None;
  bool withHeader = false;
  bool withLabels = false;
  CellAddress activeCell;
  CellAddress previousCell;
  u16 clickCount = 0;

  /// The flags, and the field and lines that were clicked, as the file had them. None, and zeros,
  /// for a selection made here.
  std::optional<u8> flagsAsRead;
  std::array<u8, 16> clickedLinesAsRead{};
};

class IPivotTables : public Service<SheetService::PivotTables> {
 public:
  /// Returns the table's index. Throws E_INVALIDARG when the book has no such cache.
  virtual u32 AddPivotTable(PivotTable table) = 0;

  /// Valid until one is added.
  virtual std::span<const PivotTable> All() const = 0;

  /// Without regard to case; null when there is none.
  virtual const PivotTable* Find(WStrView name) const = 0;

  /// The selection of the sheet's first view. Setting it throws E_INVALIDARG when the sheet has no
  /// such table.
  virtual const std::optional<PivotSelection>& Selection() const = 0;
  virtual void SetSelection(PivotSelection selection) = 0;
};
