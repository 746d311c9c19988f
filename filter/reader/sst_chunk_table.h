#pragma once

#include <map>

#include "filter/reader/rich_string.h"

namespace xlsb {

/// What the indexes of the shared-string part mean in the host.
class KSstChunkTable {
 public:
  KSstChunkTable(IStrings& strings, KImportedStyles& styles) : strings_(strings), styles_(styles) {}

  /// Takes the next index.
  void Append(XlsbRichStr item);

  /// The item as a cell in `cellFont` shows it; none for an index that is no item's.
  std::optional<StringId> Find(u32 index, std::optional<FontId> cellFont) {
    if (index >= ids_.size()) return std::nullopt;
    return ids_[index] != kDependsOnCell ? ids_[index] : BuildRichRuns(index, cellFont);
  }

 private:
  static constexpr StringId kDependsOnCell = 0xFFFFFFFF;

  /// An item that begins in the font of whichever cell shows it.
  struct OpenItem {
    XlsbRichStr string;
    std::map<std::optional<FontId>, StringId> idsByCellFont;
  };

  StringId BuildRichRuns(u32 index, std::optional<FontId> cellFont);

  IStrings& strings_;
  KImportedStyles& styles_;
  std::vector<StringId> ids_;
  std::map<size_t, OpenItem> openItems_;
  size_t copiedBytes_ = 0;
};

}  // namespace xlsb
