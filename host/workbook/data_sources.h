// What a book knows of the sources of its data. Nothing here connects to any.
#pragma once

#include <set>
#include <unordered_map>

#include "sdk/connections.h"
#include "sdk/query_tables.h"
#include "sdk/real_time_data.h"

class ISheet;

namespace host {

// Connections are only appended, so the index that Add returns stays good. A span from All() may
// dangle after the next Add.
class Connections final : public IConnections {
 public:
  std::span<const Connection> All() const override { return connections_; }
  i32 Add(Connection connection) override;

 private:
  std::vector<Connection> connections_;
};

class QueryTables final : public IQueryTables {
 public:
  explicit QueryTables(const ISheet& sheet) : sheet_(sheet) {}

  std::span<const QueryTable> All() const override { return queries_; }
  void Add(QueryTable query) override;
  const QueryTable* FindOfTable(u32 tableId) const override;
  std::optional<CellRange> RangeOf(const QueryTable& query) const override;

 private:
  // Held by reference, so the sheet must outlive this object.
  const ISheet& sheet_;
  std::vector<QueryTable> queries_;
  // Positions in queries_ and not pointers, since the vector moves its elements when it grows. A
  // pointer from FindOfTable has that same limit.
  std::unordered_map<u32, size_t> indexesByTable_;
};

// Topics keep their order and any repeats, while the set takes in a volatile cell once however
// often it is added.
class RealTimeData final : public IRealTimeData {
 public:
  std::span<const RealTimeTopic> Topics() const override { return topics_; }
  void AddVolatileCell(SheetCell cell) override { volatileCells_.insert(cell); }

  void AddTopic(RealTimeTopic topic) { topics_.push_back(std::move(topic)); }
  const std::set<SheetCell>& VolatileCells() const { return volatileCells_; }

 private:
  std::vector<RealTimeTopic> topics_;
  std::set<SheetCell> volatileCells_;
};

}  // namespace host
