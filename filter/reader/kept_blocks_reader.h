#pragma once

#include <optional>
#include <vector>

#include "filter/reader/sheet_source.h"
#include "sdk/foreign_blocks.h"

namespace xlsb {

/// Keeps the blocks of a sheet that the host holds as they stand: the cells of the watch window,
/// the smart tags of cells, the scenarios and the items published as web pages. A block without
/// its end is dropped, and what follows it is read as usual.
class KKeptBlocksReader {
 public:
  explicit KKeptBlocksReader(const SheetSource& source) : source_(source) {}

  bool Offer();

  /// At the end of the sheet.
  void HandOver();

 private:
  struct Open {
    size_t kind;
    std::vector<KeptRecord> records;
    bool cut = false;
  };

  void Keep();

  const SheetSource& source_;
  std::optional<Open> open_;
  std::vector<KeptRecord> cellWatches_;
  std::vector<KeptRecord> cellSmartTags_;
  std::vector<KeptRecord> scenarios_;
  std::vector<KeptRecord> webPublishing_;
  size_t keptRecords_ = 0;
};

}  // namespace xlsb
