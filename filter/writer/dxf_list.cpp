/*
 * Keeps a list in which the book's own formats come first and added ones follow, and hands out
 * indexes into it. A format is matched first to its listed place, then, if it was not read from a
 * file, to a listed record of equal bytes, and only then added. AddDxf also pools equal formats,
 * while Append does not.
 */
#include "filter/writer/dxf_list.h"

#include <algorithm>

#include "filter/core/biff12/xf_props_decoder.h"

namespace xlsb {

KDxfList::KDxfList(const DxfListAsRead& listed, bool extended, Encoder encode)
    : listed_(listed), extended_(extended), encode_(std::move(encode)) {}

Dxf KDxfList::Listed(u32 place) const {
  if (auto format = DecodeListedDxf(listed_, place)) return std::move(*format);
  return extended_ ? Dxf() : Dxf{.listedAt = place};
}

KDxfRecord KDxfList::Record(size_t index) const {
  if (index < listed_.Size()) {
    return {DxfKind::ConditionalFormat, Listed(static_cast<u32>(index))};
  }
  return added_[index - listed_.Size()];
}

std::optional<u32> KDxfList::ListedPlace(const Dxf& format) const {
  const auto& at = format.listedAt;
  // The listed record is decoded again and compared, so a format changed since it was read loses
  // its old index.
  if (at && *at < listed_.Size() && Listed(*at) == format) return at;
  return std::nullopt;
}

u32 KDxfList::ClaimOrAdd(DxfKind kind, const Dxf& format) {
  if (format.asRead.empty() && listed_.Size() != 0) {
    // A save made these from the model, and the book read them back.
    const auto bodyAt = [&](u32 place) { return listed_.Record(place); };
    const auto before = [](ByteView a, ByteView b) {
      return std::ranges::lexicographical_compare(a, b);
    };
    if (!claimable_) {
      auto& claimable = claimable_.emplace();
      for (u32 place = 0; place < listed_.Size(); ++place) {
        if (!Listed(place).asRead.empty()) claimable.push_back(place);
      }
      std::ranges::stable_sort(claimable, before, bodyAt);
    }
    const auto body = encode_(kind, format);
    auto& claimable = *claimable_;
    const auto run = std::ranges::lower_bound(claimable, ByteView(body), before, bodyAt);
    const size_t start = run - claimable.begin();
    // With sorted bodies A, B, B, C, a format of body B finds start 1. The first claim takes
    // position 1 and the second position 2; the third looks at position 3, finds C there and gets
    // a new record.
    const size_t next = start + claimed_[start];
    if (next < claimable.size() && std::ranges::equal(bodyAt(claimable[next]), body)) {
      ++claimed_[start];
      return claimable[next];
    }
  }
  added_.push_back({kind, format});
  return static_cast<u32>(Size() - 1);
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
  // A fill condition ignores the mask, but a Complete format has to name the font colour in it.
  format.mask = FormatAttribute::FontColor;
  format.font.color = color;
  return Append(DxfKind::Complete, format);
}

}  // namespace xlsb
