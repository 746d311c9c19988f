/*
 * Records a book's connections and a sheet's query tables, and works out which cells a query
 * fills. RangeOf takes the range of the query's table if it has one, and otherwise looks for a
 * defined name that refers to a single range.
 */
#include "host/workbook/data_sources.h"

#include <algorithm>
#include <functional>

#include "host/formula/a1_notation.h"
#include "sdk/names.h"
#include "sdk/tables.h"
#include "sdk/workbook.h"

namespace host {
namespace {

/// A query table may be called what a name may not: "2024 sales-1" has the name "_2024_sales_1".
std::optional<i32> FindNameOf(const QueryTable& query, const INames& names, i32 sheet) {
  if (const auto index = names.Find(sheet, query.name)) return index;
  auto text = query.name;
  std::ranges::replace_if(text, std::not_fn(IsNameCharacter), u'_');
  const auto index = names.Find(sheet, text);
  // For "2024 sales-1" the tries are the name itself, "2024_sales_1" and at last "_2024_sales_1".
  return index ? index : names.Find(sheet, u'_' + text);
}

}  // namespace

i32 Connections::Add(Connection connection) {
  connections_.push_back(std::move(connection));
  return static_cast<i32>(connections_.size() - 1);
}

void QueryTables::Add(QueryTable query) {
  // The index is taken before the push, when the size is the new query's position. With a repeated
  // table id, emplace keeps the first query.
  if (query.tableId) indexesByTable_.emplace(*query.tableId, queries_.size());
  queries_.push_back(std::move(query));
}

const QueryTable* QueryTables::FindOfTable(u32 tableId) const {
  const auto found = indexesByTable_.find(tableId);
  return found == indexesByTable_.end() ? nullptr : &queries_[found->second];
}

std::optional<CellRange> QueryTables::RangeOf(const QueryTable& query) const {
  const auto& book = sheet_.Book();
  if (query.tableId) {
    const auto* table = book.Get<ITables>().Find(*query.tableId);
    return table ? std::optional(table->range) : std::nullopt;
  }
  const auto& names = book.Get<INames>();
  const auto index = FindNameOf(query, names, sheet_.Index());
  if (!index) return std::nullopt;
  const auto name = names.At(*index);
  const auto formula = WithoutVolatileMark(name.formula);
  // Only a formula of exactly one reference token gives a range; a longer expression gives none.
  const auto* reference = formula.size() == 1 ? std::get_if<RefToken>(&formula.front()) : nullptr;
  if (!reference || reference->deleted || !reference->range.IsValid()) return std::nullopt;
  return reference->range;
}

}  // namespace host
