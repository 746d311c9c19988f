// The ranges of a sheet that a connection fills.
#pragma once

#include <optional>

#include "platform/guid.h"
#include "sdk/range.h"
#include "sdk/service.h"

/// How room is made when a refresh brings another number of rows.
enum class RefreshStyle : u32 { OverwriteCells = 0, InsertDeleteCells = 1, InsertEntireRows = 2 };

struct QueryTableField {
  WStr name;
  /// Else the user has inserted the column.
  bool fromSource = true;
  /// The ids that the file gave it and its column, of a query that fills no table; a save keeps
  /// the field's while no other field has it.
  std::optional<u32> idAsRead{};
  std::optional<u32> columnIdAsRead{};
  /// The flag word of the file, whose bits that no member holds a save gives back.
  std::optional<u32> flagsAsRead{};
};

struct QueryTable {
  WStr name;
  /// In IConnections.
  i32 connection = 0;
  /// The table that it fills; none when it stands on the sheet by itself.
  std::optional<u32> tableId{};

  RefreshStyle refreshStyle = RefreshStyle::InsertDeleteCells;
  bool fieldNames = true;
  bool rowNumbers = false;
  bool enableRefresh = true;
  bool backgroundRefresh = true;
  bool refreshOnLoad = false;
  bool fillAdjacentFormulas = false;
  bool saveData = true;
  bool enableEditing = true;
  bool preserveFormatting = true;
  bool adjustColumnWidth = true;
  /// Sorting, filters and the layout of the columns outlast a refresh.
  bool preserveColumnInfo = false;
  /// The last refresh brought a row of field names.
  bool headersInLastRefresh = true;
  /// The parts of its automatic format that a refresh applies.
  bool applyNumberFormats = false;
  bool applyFonts = false;
  bool applyAlignment = false;
  bool applyBorders = false;
  bool applyPatterns = false;
  bool applyProtection = false;

  /// The automatic format of older versions whose parts a refresh applies.
  u16 autoFormatId = 16;

  /// In the order of the columns; may be empty.
  std::vector<QueryTableField> fields{};
  /// The fields that the user removed, which a refresh does not bring back.
  std::vector<WStr> deletedFields{};
  /// The columns beside the fields that belong to no field, to their left and to their right.
  u16 unboundColumnsLeft = 0;
  u16 unboundColumnsRight = 0;

  /// What the revisions of a shared book know it by.
  std::optional<GUID> uid{};
  /// The flag word of the file, whose bits that no member holds a save gives back.
  std::optional<u32> flagsAsRead{};
  /// The same of the settings of its last refresh.
  std::optional<u16> refreshFlagsAsRead{};
  /// The id that the next field would get, as the file had it; a save keeps it while it is above
  /// those of the fields.
  std::optional<u32> nextFieldIdAsRead{};
};

class IQueryTables : public Service<SheetService::QueryTables> {
 public:
  /// Valid until one is added, as is the result of FindOfTable.
  virtual std::span<const QueryTable> All() const = 0;

  /// Always appends. Of two queries of one table, the first fills it.
  virtual void Add(QueryTable query) = 0;

  /// Null for a table without a query.
  virtual const QueryTable* FindOfTable(u32 tableId) const = 0;

  /// The cells of its table, else those of the sheet's name that is spelt like it; none without
  /// either.
  virtual std::optional<CellRange> RangeOf(const QueryTable& query) const = 0;
};
