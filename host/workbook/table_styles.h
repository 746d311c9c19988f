/*
 * Maps table style ids to styles and names to ids, ignoring case, and holds the workbook's
 * defaults and its slicer and timeline settings. Standard and custom styles share one id space, so
 * Count also covers ids that have no style.
 */
#pragma once

#include <unordered_map>

#include "sdk/table_styles.h"

namespace host {

/// Knows the standard styles by name only, as it draws nothing.
class TableStyles final : public ITableStyles {
 public:
  TableStyles();

  u32 Count() const override { return static_cast<u32>(styles_.size()); }
  // The pointer leads into a vector, so a later Add may invalidate it.
  const TableStyle* Style(TableStyleId id) const override;
  TableStyleId Find(WStrView name) const override;
  TableStyleId Add(const TableStyle& style) override;
  const DefaultTableStyles& Defaults() const override { return defaults_; }
  void SetDefaults(const DefaultTableStyles& defaults) override { defaults_ = defaults; }
  bool SlicerStylesListed() const override { return slicerStylesListed_; }
  void SetSlicerStylesListed(bool listed) override { slicerStylesListed_ = listed; }
  const std::optional<TimelineStyles>& Timelines() const override { return timelines_; }
  void SetTimelines(std::optional<TimelineStyles> timelines) override {
    timelines_ = std::move(timelines);
  }

 private:
  void Put(TableStyleId id, TableStyle style);

  // An id without a style has one without a name.
  std::vector<TableStyle> styles_;
  // Holds the latest id given to a name; an earlier style of that name is reached by id only.
  std::unordered_map<WStr, TableStyleId> idsByUpperName_;
  DefaultTableStyles defaults_;
  bool slicerStylesListed_ = false;
  std::optional<TimelineStyles> timelines_;
};

}  // namespace host
