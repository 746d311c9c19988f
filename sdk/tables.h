// The tables of a book.
#pragma once

#include "sdk/auto_filter.h"
#include "sdk/table_styles.h"
#include "sdk/xml_maps.h"

enum class TotalsFunction : u8 {
  None = 0,
  Sum = 1,
  Average = 2,
  Count = 3,
  CountNumbers = 4,
  Minimum = 5,
  Maximum = 6,
  StandardDeviation = 7,
  Variance = 8,
  Custom = 9,
};

struct ColumnFormula {
  TokenVector tokens;
  bool isArray = false;
  /// The flags byte of a formula from a file, whose other bits a save gives back.
  std::optional<u8> flagsAsRead{};
};

/// The names of the cell styles of a table's or a column's header row, data and totals row; empty
/// for none.
struct TableCellStyles {
  WStr header{};
  WStr data{};
  WStr totals{};

  bool operator==(const TableCellStyles&) const = default;
};

struct TableColumn {
  /// What slicers and query tables know it by; unique in the table.
  u32 id = 0;
  WStr name;

  std::optional<Dxf> headerFormat{};
  /// What the cells of a new row get.
  std::optional<Dxf> dataFormat{};
  std::optional<Dxf> totalsFormat{};
  TableCellStyles cellStyles{};

  /// The field of the query table that fills it; none for the column's id.
  std::optional<u32> queryFieldId{};
  std::optional<ColumnFormula> formula{};

  /// The totals row shows a function, a label, or for Custom the formula.
  TotalsFunction totalsFunction = TotalsFunction::None;
  WStr totalsLabel{};
  std::optional<ColumnFormula> totalsFormula{};

  std::optional<XmlNode> xml{};

  /// What the revisions of a shared book know it by.
  std::optional<GUID> uid{};
};

/// Where a table's data comes from.
enum class TableType : u8 { Range = 1, Xml = 2, Query = 3 };

struct Table {
  /// What formulas know it by; unique in the book.
  u32 id = 0;
  i32 sheet = 0;
  /// The name that formulas show.
  WStr displayName;
  /// With the header row and the totals row.
  CellRange range{};
  std::vector<TableColumn> columns{};

  TableType type = TableType::Range;
  /// The name that macros use.
  WStr name{};
  WStr comment{};
  /// The alternative text of the table, for those who cannot see it: a title and a description.
  WStr altText{};
  WStr altTextSummary{};
  TableStyleInfo style{};

  /// What the user applied to the whole header row, data and totals row, over the table style.
  std::optional<Dxf> headerFormat{};
  std::optional<Dxf> dataFormat{};
  std::optional<Dxf> totalsFormat{};
  /// The borders drawn around the whole table, the header row and the totals row.
  std::optional<Dxf> borderFormat{};
  std::optional<Dxf> headerBorderFormat{};
  std::optional<Dxf> totalsBorderFormat{};
  TableCellStyles cellStyles{};

  bool hasHeaderRow = true;
  bool hasTotalsRow = false;
  bool hadTotalsRow = false;

  /// The row for a new entry is shown, as in a table with no data yet, whose only row waits for
  /// the first entry.
  bool insertRowVisible = false;
  bool insertShiftsCells = false;

  /// Of a table from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};

  std::optional<AutoFilter> filter{};
  std::optional<SortState> sort{};

  /// What the revisions of a shared book know it by.
  std::optional<GUID> uid{};
};

class ITables : public Service<BookService::Tables> {
 public:
  /// An id that is 0 or taken is replaced, and every column of the range gets an entry with an id
  /// and a name. The reference lasts as long as the book.
  virtual const Table& Add(Table table) = 0;

  /// Null when there is none.
  virtual const Table* Find(u32 id) const = 0;

  /// 0 when the book has no table.
  virtual u32 HighestId() const = 0;

  /// In the order of adding, until Reorder; valid until either is done again.
  virtual std::span<const Table* const> OnSheet(i32 sheet) const = 0;

  /// Brings these tables of the sheet to the front, in this order.
  virtual void Reorder(i32 sheet, std::span<const Table* const> first) = 0;
};
