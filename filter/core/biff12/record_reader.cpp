#include "filter/core/biff12/record_reader.h"

#include "sdk/progress.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

constexpr u64 kBlockSize = 128 * 1024;

}  // namespace

void KXlsbRecordReader::Attach(IStream& stream) {
  ThrowIfFailed(stream.Seek(0));
  stream_ = &stream;
  streamEnded_ = false;
  next_ = end_ = nullptr;
  body_ = {};
}

bool KXlsbRecordReader::HasAnotherRecord() {
  Refill(record_header::kMaxSize);
  // A single stray byte after the last record is no record.
  if (Buffered() < record_header::kMinSize) return false;
  FieldCursor fields = Unread();
  ReadHeader(fields);
  if (fields.Overran()) Throw(kDamagedPart);
  return true;
}

void KXlsbRecordReader::BufferBody(size_t size) {
  if (size > Buffered() + (stream_->Size() - stream_->Position())) Throw(kDamagedPart);
  Refill(size);
  if (Buffered() < size) Throw(kDamagedPart);
}

void KXlsbRecordReader::Refill(size_t wanted) {
  if (streamEnded_) return;
  buffer_.swap(previousBuffer_);
  auto filled = Buffered();
  if (buffer_.size() < filled) buffer_.resize(filled);
  std::copy(next_, end_, buffer_.begin());

  // Block by block, so that memory follows the bytes that really come.
  const auto blockSize = std::min(stream_->Size(), kBlockSize - 1) + 1;
  while (filled < wanted && !streamEnded_) {
    if (buffer_.size() < filled + blockSize) buffer_.resize(filled + blockSize);
    const auto read = ReadSome(*stream_, std::span(buffer_).subspan(filled, blockSize));
    filled += read;
    streamEnded_ = read < blockSize;
    if (progress_ && read > 0) progress_->Advance(read);
  }
  next_ = buffer_.data();
  end_ = next_ + filled;
}

}  // namespace xlsb
