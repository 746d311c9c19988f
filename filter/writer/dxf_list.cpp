#include "filter/writer/dxf_list.h"

namespace xlsb {

KDxfList::KDxfList(std::span<const Dxf> listed, Encoder encode)
    : listedCount_(listed.size()), encode_(std::move(encode)) {
  records_.reserve(listed.size());
  for (const Dxf& format : listed) {
    unclaimed_.emplace(format.asRead, static_cast<u32>(records_.size()));
    records_.push_back({DxfKind::ConditionalFormat, format});
  }
}

std::optional<u32> KDxfList::ListedPlace(const Dxf& format) const {
  const auto& at = format.listedAt;
  if (at && *at < listedCount_ && records_[*at].format == format) return at;
  return std::nullopt;
}

u32 KDxfList::ClaimOrAdd(DxfKind kind, const Dxf& format) {
  if (format.asRead.empty() && !unclaimed_.empty()) {
    // A save made these from the model, and the book read them back.
    const auto body = encode_(kind, format);
    const auto found = unclaimed_.lower_bound(body);
    if (found != unclaimed_.end() && found->first == body) {
      const u32 index = found->second;
      unclaimed_.erase(found);
      return index;
    }
  }
  records_.push_back({kind, format});
  return static_cast<u32>(records_.size() - 1);
}

u32 KDxfList::AddDxf(const Dxf& format) {
  if (const auto listed = ListedPlace(format)) return *listed;
  const auto [entry, added] = pool_.try_emplace(format);
  if (added) entry->second = ClaimOrAdd(DxfKind::ConditionalFormat, format);
  return entry->second;
}

u32 KDxfList::Append(DxfKind kind, const Dxf& format) {
  if (const auto listed = ListedPlace(format)) return *listed;
  return ClaimOrAdd(kind, format);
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
