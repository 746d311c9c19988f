#include "filter/reader/sst_chunk_table.h"

namespace xlsb {

void KSstChunkTable::Append(XlsbRichStr item) {
  if (item.StartsInCellFont()) {
    openItems_.emplace(ids_.size(), OpenItem{std::move(item)});
    ids_.push_back(kDependsOnCell);
  } else {
    ids_.push_back(strings_.Identify(ToRichText(std::move(item), styles_)));
  }
}

StringId KSstChunkTable::BuildRichRuns(u32 index, std::optional<FontId> cellFont) {
  auto& item = openItems_.at(index);
  const auto [entry, added] = item.idsByCellFont.try_emplace(cellFont);
  if (added) entry->second = strings_.Identify(ToRichText(item.string, styles_, cellFont));
  return entry->second;
}

}  // namespace xlsb
