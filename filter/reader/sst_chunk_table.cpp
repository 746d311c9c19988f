/*
 * Gives each shared-string index a host string id. An item that starts in its cell's font has only
 * a placeholder there and is built on request, once for each cell font.
 */
#include "filter/reader/sst_chunk_table.h"

#include "sdk/results.h"

namespace xlsb {
namespace {

/// A small file could ask for one long item in thousands of fonts.
constexpr size_t kMostCopiedBytes = size_t{1} << 28;

size_t SizeOf(const XlsbRichStr& string) {
  return string.text.size() * sizeof(char16_t) + string.runs.size() * sizeof(TextRun);
}

}  // namespace

void KSstChunkTable::Append(XlsbRichStr item) {
  if (item.StartsInCellFont()) {
    // The key is the index that the push below takes.
    openItems_.emplace(ids_.size(), OpenItem{std::move(item)});
    ids_.push_back(kDependsOnCell);
  } else {
    ids_.push_back(strings_.Identify(ToRichText(std::move(item), styles_)));
  }
}

StringId KSstChunkTable::BuildRichRuns(u32 index, std::optional<FontId> cellFont) {
  auto& item = openItems_.at(index);
  const auto [entry, added] = item.idsByCellFont.try_emplace(cellFont);
  if (!added) return entry->second;
  // The first font's copy is not counted, so a 1 MiB item first throws at its 258th font.
  if (item.idsByCellFont.size() > 1) copiedBytes_ += SizeOf(item.string);
  if (copiedBytes_ > kMostCopiedBytes) Throw(kLimitExceeded);
  entry->second = strings_.Identify(ToRichText(item.string, styles_, cellFont));
  return entry->second;
}

}  // namespace xlsb
