/*
 * Keeps the styles in a vector indexed by id, with an index of upper-cased names beside it. The
 * constructor lays the standard styles at fixed ids, and Add appends custom ones from
 * kFirstCustomTableStyle on. Names reach both tables through Put, which keeps them in step.
 */
#include "host/workbook/table_styles.h"

#include "platform/result.h"
#include "platform/text.h"

namespace host {
namespace {

/// Standard styles whose names are numbered from 1.
struct Series {
  WStrView stem;
  TableStyleId firstId;
  u32 count;
  bool TableStyle::*purpose;
};

// The gaps are for a host that has presets of its own.
constexpr Series kStandardStyles[] = {
    {u"TableStyleLight", 1, 21, &TableStyle::forTables},
    {u"TableStyleMedium", 22, 28, &TableStyle::forTables},
    {u"TableStyleDark", 50, 11, &TableStyle::forTables},
    {u"PivotStyleLight", 138, 28, &TableStyle::forPivotTables},
    {u"PivotStyleMedium", 166, 28, &TableStyle::forPivotTables},
    {u"PivotStyleDark", 194, 28, &TableStyle::forPivotTables},
    {u"SlicerStyleLight", 271, 6, &TableStyle::forSlicers},
    {u"SlicerStyleOther", 277, 2, &TableStyle::forSlicers},
    {u"SlicerStyleDark", 279, 6, &TableStyle::forSlicers},
};

}  // namespace

// The vector is sized before the loop because Put writes by index; the highest standard id is 279
// + 6 - 1 = 284.
TableStyles::TableStyles() : styles_(kFirstCustomTableStyle) {
  for (const auto& series : kStandardStyles) {
    for (u32 i = 0; i < series.count; ++i) {
      TableStyle style;
      style.name = WStr(series.stem) + IntToText(i + 1);
      style.*series.purpose = true;
      style.standard = true;
      Put(series.firstId + i, std::move(style));
    }
  }
  // Needs the name index that the loop has filled: TableStyleMedium2, for one, is found at 22 + 1
  // = 23.
  defaults_ = {Find(u"TableStyleMedium2"), Find(u"PivotStyleLight16"), Find(u"SlicerStyleLight1")};
}

void TableStyles::Put(TableStyleId id, TableStyle style) {
  // The key is made before the style is moved from.
  idsByUpperName_[ToUpper(style.name)] = id;
  styles_[id] = std::move(style);
}

const TableStyle* TableStyles::Style(TableStyleId id) const {
  // Ids in the gaps, such as 61 to 137, give null just as those past the end do.
  return id < Count() && !styles_[id].name.empty() ? &styles_[id] : nullptr;
}

TableStyleId TableStyles::Find(WStrView name) const {
  const auto found = idsByUpperName_.find(ToUpper(name));
  return found != idsByUpperName_.end() ? found->second : kNoTableStyle;
}

TableStyleId TableStyles::Add(const TableStyle& style) {
  if (style.name.empty()) Throw(E_INVALIDARG);
  // Only a custom style is merged into. A standard name gets a new entry, to which the name leads
  // from then on, while the standard style stays at its own id.
  if (const auto id = Find(style.name); id >= kFirstCustomTableStyle) {
    TableStyle& existing = styles_[id];
    existing.forSlicers |= style.forSlicers;
    for (const auto& [type, element] : style.elements) existing.elements[type] = element;
    return id;
  }
  // Copied before the vector grows, since `style` may refer to one of its elements.
  TableStyle copy = style;
  styles_.emplace_back();
  Put(Count() - 1, std::move(copy));
  return Count() - 1;
}

}  // namespace host
