#pragma once

#include <optional>
#include <vector>

#include "filter/core/biff12/record_writer.h"

class ISheet;
struct QueryTable;
struct Table;

namespace xlsb {

class KXlsbWriterEnv;

/// Writes query-table parts. A query table whose connection is not saved gets none.
class KQueryTablePartWriter {
 public:
  /// The query tables that stand on the sheets by themselves.
  static void WriteAll(KXlsbWriterEnv& env);

  /// The query that fills `table`, whose fields are known by the ids that its columns give them;
  /// the ids of the fields of its columns, which the columns name; none when it has no query.
  static std::optional<std::vector<u32>> WriteOfTable(KXlsbWriterEnv& env, const Table& table,
                                                      OpenXmlPart& tablePart);

 private:
  KQueryTablePartWriter(const QueryTable& query, u32 connectionId, OpenXmlPart& owner);

  struct FieldIds {
    u32 field;
    u32 column;
  };

  /// Those of the first `count` columns of a query that fills no table.
  static std::vector<FieldIds> KeptFieldIds(const QueryTable& query, size_t count);

  /// Without ids there is no list of fields.
  void Write(std::span<const FieldIds> ids);
  void WriteSettings();
  void WriteDeletedFields();
  void WriteFields(std::span<const FieldIds> ids);

  const QueryTable& query_;
  u32 connectionId_;
  KXlsbRecordWriter out_;
};

}  // namespace xlsb
