/*
 * Stores tables by id and lists them by sheet. Add settles the table's id and completes its
 * columns before storing it, and the sheet lists then point at the stored tables, which Reorder
 * rearranges without touching the tables themselves.
 */
#include "host/workbook/tables.h"

#include <algorithm>
#include <unordered_map>

#include "platform/result.h"
#include "platform/text.h"

namespace host {
namespace {

// Needs at least one column after the resize, as the largest id is read through an iterator. New
// ids follow that largest one, so 3, 0, 0 becomes 3, 4, 5; a missing name takes the column's
// position, counted from 1.
void CompleteColumns(Table& table) {
  auto& columns = table.columns;
  columns.resize(std::max(columns.size(), static_cast<size_t>(table.range.Width())));
  u32 lastId = std::ranges::max_element(columns, {}, &TableColumn::id)->id;
  i64 number = 0;
  for (auto& column : columns) {
    ++number;
    if (column.id == 0) column.id = ++lastId;
    if (column.name.empty()) column.name = u"Column" + IntToText(number);
  }
}

}  // namespace

const Table& Tables::Add(Table table) {
  if (!table.range.IsValid()) Throw(E_INVALIDARG);
  // A free nonzero id is kept; a taken one is replaced. With ids 1 and 3 stored, a table without
  // an id tries 3, then gets 4.
  for (auto next = static_cast<u32>(tables_.size()) + 1; table.id == 0 || Find(table.id); ++next) {
    table.id = next;
  }
  CompleteColumns(table);
  const auto id = table.id;
  const auto& added = tables_.emplace(id, std::move(table)).first->second;
  bySheet_[added.sheet].push_back(&added);
  return added;
}

const Table* Tables::Find(u32 id) const {
  const auto found = tables_.find(id);
  return found == tables_.end() ? nullptr : &found->second;
}

std::span<const Table* const> Tables::OnSheet(i32 sheet) const {
  const auto found = bySheet_.find(sheet);
  if (found == bySheet_.end()) return {};
  return found->second;
}

void Tables::Reorder(i32 sheet, std::span<const Table* const> first) {
  // A sheet without tables, as most are, gets no list of them.
  const auto tables = bySheet_.find(sheet);
  if (tables == bySheet_.end()) return;
  std::unordered_map<const Table*, size_t> places;
  // A repeated table keeps its first place, and the places stay consecutive.
  for (const auto* table : first) places.emplace(table, places.size());
  // Unlisted tables all get the place after the last listed one, and the stable sort keeps their
  // order: A, B, C with C listed becomes C, A, B.
  std::ranges::stable_sort(tables->second, {}, [&](const Table* table) {
    const auto found = places.find(table);
    return found == places.end() ? places.size() : found->second;
  });
}

}  // namespace host
