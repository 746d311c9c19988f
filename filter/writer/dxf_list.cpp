#include "filter/writer/dxf_list.h"

namespace xlsb {

u32 KDxfList::AddDxf(const Dxf& format) {
  const auto [entry, added] = pool_.try_emplace(format);
  if (added) entry->second = Append(DxfKind::ConditionalFormat, format);
  return entry->second;
}

u32 KDxfList::Append(DxfKind kind, const Dxf& format) {
  records_.push_back({kind, format});
  return static_cast<u32>(records_.size() - 1);
}

u32 KDxfList::AppendFill(const XlsbFill& fill) {
  Dxf format;
  format.fill = fill;
  return Append(DxfKind::FillCondition, format);
}

u32 KDxfList::AppendFontColor(const XlsbColor& color) {
  Dxf format;
  format.mask = FormatAttribute::FontColor;
  format.font.color = color;
  return Append(DxfKind::Complete, format);
}

}  // namespace xlsb
