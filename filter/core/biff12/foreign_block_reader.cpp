#include "filter/core/biff12/foreign_block_reader.h"

#include "filter/core/biff12/block_frames.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/kept_block_shape.h"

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
  // Blocks may nest, each with its end record, and hold blocks of alternate content. These frame
  // the copy, whoever reads them.
  switch (type) {
    case BrtFRTBegin: ++current_->depth; break;
    case BrtFRTEnd:
      if (--current_->depth == 0) return EndBlock();
      break;
    case BrtACBegin:
    case BrtACEnd: break;
    default:
      // What a reader takes is written again from the model, in a block of our own; a copy
      // without it would no longer be the block that its program wrote.
      current_->read |= handled;
      if (handled) return;
  }
  const auto body = records.Data();
  current_->cut |= keptRecords_ == kMostKeptRecords;
  if (current_->cut) return;
  current_->block.records.push_back({.type = type, .body = Bytes(body.begin(), body.end())});
  ++keptRecords_;
}

void KForeignBlockReader::EndBlock() {
  auto capture = std::move(*current_);
  current_.reset();
  // Whatever reads the saved part next follows the blocks that the copy opens and closes, and
  // takes each record for what its type says it is.
  if (capture.cut || capture.read || capture.block.records.empty() ||
      !IsWellFormedBlock(capture.block.records, kBlockFrames)) {
    return;
  }
  blocks_.push_back(std::move(capture.block));
}

std::vector<ForeignBlock> KForeignBlockReader::Finish() {
  // A last block without its end record is given its end, unless a block inside it lacks one too.
  if (current_ && current_->depth == 1) EndBlock();
  current_.reset();
  return std::move(blocks_);
}

}  // namespace xlsb
