/*
 * Holds a sheet's pivot tables in the order of adding, and an optional selection that names its
 * table by index in that order. Tables of equal name are both kept.
 */
#pragma once

#include "host/pivot/named_list.h"
#include "sdk/pivot_tables.h"
#include "sdk/workbook.h"

namespace host {

class PivotTables final : public IPivotTables {
 public:
  explicit PivotTables(ISheet& sheet) : book_(sheet.Book()) {}

  u32 AddPivotTable(PivotTable table) override;
  std::span<const PivotTable> All() const override { return tables_.All(); }
  const PivotTable* Find(WStrView name) const override { return tables_.Find(name); }

  const std::optional<PivotSelection>& Selection() const override { return selection_; }
  void SetSelection(PivotSelection selection) override;

 private:
  // Held by reference, so the book must outlive this object.
  const IBook& book_;
  NamedList<PivotTable> tables_;
  std::optional<PivotSelection> selection_;
};

}  // namespace host
