#include "filter/reader/kept_blocks_reader.h"

#include "filter/core/biff12/kept_block_shape.h"
#include "filter/core/biff12/record_reader.h"
#include "sdk/sheet_properties.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

struct KeptBlockKind {
  RecordType begin;
  RecordType end;

  /// The records that the block may hold, from the first to the last.
  RecordType firstInner;
  RecordType lastInner;

  /// The blocks that it may hold; none has more than two kinds.
  RecordRange inner[2];

  std::vector<KeptRecord> KKeptBlocksReader::*kept;
};

// Each kept record costs more than its bytes, so a part of many tiny ones keeps only whole blocks
// up to a bound.
constexpr size_t kMostKeptRecords = 100'000;

}  // namespace

bool KKeptBlocksReader::Offer() {
  static constexpr KeptBlockKind kKinds[] = {
      {BrtBeginCellWatches,
       BrtEndCellWatches,
       BrtCellWatch,
       BrtCellWatch,
       {},
       &KKeptBlocksReader::cellWatches_},
      {BrtBeginSmartTags,
       BrtEndSmartTags,
       BrtCellSmartTagProperty,
       BrtEndCellSmartTags,
       {{BrtBeginCellSmartTags, BrtEndCellSmartTags}, {BrtBeginCellSmartTag, BrtEndCellSmartTag}},
       &KKeptBlocksReader::cellSmartTags_},
      {BrtBeginScenMan,
       BrtEndScenMan,
       BrtBeginSct,
       BrtSlc,
       {{BrtBeginSct, BrtEndSct}},
       &KKeptBlocksReader::scenarios_},
      {BrtBeginWebPubItems,
       BrtEndWebPubItems,
       BrtBeginWebPubItem,
       BrtEndWebPubItem,
       {{BrtBeginWebPubItem, BrtEndWebPubItem}},
       &KKeptBlocksReader::webPublishing_},
  };
  const auto type = source_.records.Type();
  if (open_) {
    const auto& kind = kKinds[open_->kind];
    if (type != kind.end && (type < kind.firstInner || type > kind.lastInner)) {
      open_.reset();
      return false;
    }
    Keep();
    if (type == kind.end) {
      // The block is given back as it was read, so one that the next reader cannot follow is
      // dropped.
      if (!open_->cut && IsWellFormedBlock(open_->records, kind.inner)) {
        keptRecords_ += open_->records.size();
        auto& kept = this->*kind.kept;
        kept.insert(kept.end(), open_->records.begin(), open_->records.end());
      }
      open_.reset();
    }
    return true;
  }
  for (size_t kind = 0; kind < std::size(kKinds); ++kind) {
    if (type != kKinds[kind].begin) continue;
    open_.emplace(Open{kind, {}});
    Keep();
    return true;
  }
  return false;
}

void KKeptBlocksReader::Keep() {
  open_->cut = open_->cut || keptRecords_ + open_->records.size() == kMostKeptRecords;
  if (open_->cut) return;
  const auto body = source_.records.Data();
  open_->records.push_back(
      {.type = source_.records.Type(), .body = Bytes(body.begin(), body.end())});
}

void KKeptBlocksReader::HandOver() {
  if (cellWatches_.empty() && cellSmartTags_.empty() && scenarios_.empty() &&
      webPublishing_.empty()) {
    return;
  }
  auto& service = source_.sheet.Get<ISheetProperties>();
  auto properties = service.Properties();
  properties.cellWatches = std::move(cellWatches_);
  properties.cellSmartTags = std::move(cellSmartTags_);
  properties.scenarios = std::move(scenarios_);
  properties.webPublishing = std::move(webPublishing_);
  service.SetProperties(properties);
}

}  // namespace xlsb
