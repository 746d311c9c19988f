#include "host/workbook/tables.h"

namespace host {

const Table& Tables::Add(Table table) {
  for (auto next = static_cast<u32>(tables_.size()) + 1; table.id == 0 || Find(table.id); ++next) {
    table.id = next;
  }
  const auto id = table.id;
  return tables_.emplace(id, std::move(table)).first->second;
}

const Table* Tables::Find(u32 id) const {
  const auto found = tables_.find(id);
  return found == tables_.end() ? nullptr : &found->second;
}

}  // namespace host
