/*
 * Feeds a record reader from a stream through one window of unread bytes, from next_ to end_. The
 * window lies in the current block itself, or in joined_ when the wanted bytes cross blocks.
 * Refill moves it, calling KeepBody before buffers are overwritten and TakeBlock when the block is
 * used up.
 */
#include "filter/core/biff12/record_reader.h"

#include <limits>

#include "sdk/progress.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

constexpr u64 kBlockSize = 128 * 1024;

}  // namespace

void KXlsbRecordReader::Attach(IStream& stream) {
  ThrowIfFailed(stream.Seek(0));
  stream_ = &stream;
  lender_ = Query<ILendingStream>(&stream);
  streamEnded_ = false;
  untaken_ = {};
  joined_.clear();
  inJoined_ = false;
  next_ = end_ = nullptr;
  body_ = {};
}

bool KXlsbRecordReader::HasAnotherRecord() {
  // Near the end fewer bytes may come than the longest header takes, so the cursor decides whether
  // the header is whole.
  Refill(record_header::kMaxSize);
  // A single stray byte after the last record is no record.
  if (Buffered() < record_header::kMinSize) return false;
  FieldCursor fields = Unread();
  ReadHeader(fields);
  if (fields.Overran()) Throw(kDamagedPart);
  return true;
}

void KXlsbRecordReader::BufferBody(size_t size) {
  // Bytes copied behind the seam count twice here, so this is an upper bound that stops impossible
  // sizes before anything is buffered. The check after Refill is the exact one.
  const auto left = Buffered() + untaken_.size() + (stream_->Size() - stream_->Position());
  if (size > left) Throw(kDamagedPart);
  Refill(size);
  if (Buffered() < size) Throw(kDamagedPart);
}

void KXlsbRecordReader::Refill(size_t wanted) {
  if (inJoined_ && !untaken_.empty()) {
    const auto read = static_cast<size_t>(next_ - joined_.data());
    if (read >= seam_) {
      // From the seam on, joined_ repeats the start of untaken_, so reading can return to the
      // block: with a seam of 3 and 10 bytes read, it goes on at offset 7.
      const auto rest = untaken_.subspan(read - seam_);
      next_ = rest.data();
      end_ = next_ + rest.size();
      untaken_ = {};
      inJoined_ = false;
      if (Buffered() >= wanted) return;
    }
  }
  if (streamEnded_ && untaken_.empty()) return;
  KeepBody();
  // What is left of the current bytes goes ahead of the next ones.
  if (inJoined_) {
    // The bytes behind the seam are still in untaken_, and keeping them here would join them
    // twice.
    const auto* stop = untaken_.empty() ? end_ : joined_.data() + seam_;
    const auto left = static_cast<size_t>(stop - next_);
    std::copy(next_, stop, joined_.begin());
    joined_.resize(left);
  } else {
    joined_.assign(next_, end_);
  }

  constexpr size_t kLeastJoined = 256;
  while (joined_.size() < wanted && (!untaken_.empty() || TakeBlock())) {
    if (joined_.empty() && untaken_.size() >= wanted) {
      next_ = untaken_.data();
      end_ = next_ + untaken_.size();
      untaken_ = {};
      inJoined_ = false;
      return;
    }
    if (joined_.size() + untaken_.size() < wanted) {
      joined_.insert(joined_.end(), untaken_.begin(), untaken_.end());
      untaken_ = {};
      continue;
    }
    // untaken_ is not shortened by the copy, which lets a later Refill leave joined_. The seam has
    // a meaning only while untaken_ is not empty.
    seam_ = joined_.size();
    const auto count = std::min(untaken_.size(), std::max(wanted - seam_, kLeastJoined));
    joined_.insert(joined_.end(), untaken_.begin(), untaken_.begin() + count);
    break;
  }
  next_ = joined_.data();
  end_ = next_ + joined_.size();
  inJoined_ = true;
}

void KXlsbRecordReader::KeepBody() {
  if (body_.empty() || body_.data() == keptBody_.data()) return;
  keptBody_.assign(body_.begin(), body_.end());
  body_ = keptBody_;
}

bool KXlsbRecordReader::TakeBlock() {
  if (streamEnded_) return false;
  if (lender_) {
    ThrowIfFailed(lender_->Lend(std::numeric_limits<size_t>::max(), untaken_));
    streamEnded_ = untaken_.empty();
  } else {
    // Block by block, so that memory follows the bytes that really come.
    block_.resize(std::min(stream_->Size(), kBlockSize - 1) + 1);
    // The buffer is one byte longer than a small stream, so 1000 bytes read into 1001 show the end
    // without another read.
    const auto read = ReadSome(*stream_, block_);
    untaken_ = ByteView(block_).first(read);
    streamEnded_ = read < block_.size();
  }
  if (progress_ && !untaken_.empty()) progress_->Advance(untaken_.size());
  return !untaken_.empty();
}

}  // namespace xlsb
