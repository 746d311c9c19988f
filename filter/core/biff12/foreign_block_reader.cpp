#include "filter/core/biff12/foreign_block_reader.h"

#include "filter/core/biff12/future_records.h"

namespace xlsb {

void KForeignBlockReader::FollowInBlock(const KXlsbRecordReader& records, bool handled) {
  const auto type = records.Type();
  if (!current_) {
    if (type != BrtFRTBegin) return;
    const auto productVersion = records.Fields().U32();
    const auto product = frt_product::kProduct.In(productVersion);
    if (product != 0 && product != frt_product::kSuite) {
      current_ = Capture{.block = {.productVersion = productVersion}};
    }
    return;
  }
  // Blocks may nest, each with its end record.
  if (type == BrtFRTBegin) ++current_->depth;
  if (type == BrtFRTEnd && --current_->depth == 0) return EndBlock();
  if (handled) return;
  current_->cut |= keptRecords_ == kMostKeptRecords;
  if (current_->cut) return;
  const auto body = records.Data();
  current_->block.records.push_back({.type = type, .body = Bytes(body.begin(), body.end())});
  ++keptRecords_;
}

void KForeignBlockReader::EndBlock() {
  auto capture = std::move(*current_);
  current_.reset();
  if (capture.cut || capture.block.records.empty()) return;
  blocks_.push_back(std::move(capture.block));
}

std::vector<ForeignBlock> KForeignBlockReader::Finish() {
  if (current_) EndBlock();
  return std::move(blocks_);
}

}  // namespace xlsb
