#pragma once

#include <unordered_map>

#include "sdk/table_styles.h"

namespace host {

/// Knows the standard styles by name only, as it draws nothing.
class TableStyles final : public ITableStyles {
 public:
  TableStyles();

  u32 Count() const override { return static_cast<u32>(styles_.size()); }
  const TableStyle* Style(TableStyleId id) const override;
  TableStyleId Find(WStrView name) const override;
  TableStyleId Add(const TableStyle& style) override;
  const DefaultTableStyles& Defaults() const override { return defaults_; }
  void SetDefaults(const DefaultTableStyles& defaults) override { defaults_ = defaults; }

 private:
  void Put(TableStyleId id, TableStyle style);

  // An id without a style has one without a name.
  std::vector<TableStyle> styles_;
  std::unordered_map<WStr, TableStyleId> idsByUpperName_;
  DefaultTableStyles defaults_;
};

}  // namespace host
