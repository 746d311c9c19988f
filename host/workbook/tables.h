/*
 * Owns the workbook's tables and gives access to them by id and by sheet.
 */
#pragma once

#include <map>

#include "sdk/tables.h"

namespace host {

class Tables final : public ITables {
 public:
  const Table& Add(Table table) override;
  const Table* Find(u32 id) const override;
  u32 HighestId() const override { return tables_.empty() ? 0 : tables_.rbegin()->first; }
  // The span views the sheet's own list, so an Add to that sheet may invalidate it.
  std::span<const Table* const> OnSheet(i32 sheet) const override;
  void Reorder(i32 sheet, std::span<const Table* const> first) override;

 private:
  // A map's nodes never move, which keeps the pointers in bySheet_ good.
  std::map<u32, Table> tables_;
  std::map<i32, std::vector<const Table*>> bySheet_;
};

}  // namespace host
