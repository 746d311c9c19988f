/*
 * Provides a stream over a byte buffer and the helpers that turn result codes into exceptions.
 * ReadAll and CopyStream share one loop that rewinds the source and reads until a block comes back
 * empty. RoomWriter gathers writes in room lent by a stream and hands them over in Fill, which the
 * caller must call at the end.
 */
#include "platform/stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr u64 kCopyBlockSize = 256 * 1024;

class MemoryStream : public Implements<IStream> {
 public:
  explicit MemoryStream(Bytes content) : content_(std::move(content)) {}

  HRESULT Read(std::span<u8> buffer, size_t& read) override {
    // A position beyond the end gives an empty rest, so the read succeeds with 0 bytes.
    const auto rest = ByteView(content_).subspan(std::min(position_, content_.size()));
    read = std::min(buffer.size(), rest.size());
    std::copy_n(rest.begin(), read, buffer.begin());
    position_ += read;
    return S_OK;
  }

  HRESULT Write(ByteView bytes, size_t& written) override {
    written = 0;
    // Grows only when the write passes the end: 5 bytes at 8 in 10 make 13, in 20 leave 20.
    const auto result = SetSize(std::max(content_.size(), position_ + bytes.size()));
    if (Failed(result)) return result;
    std::copy(bytes.begin(), bytes.end(), content_.data() + position_);
    written = bytes.size();
    position_ += written;
    return S_OK;
  }

  HRESULT Seek(u64 position) override {
    position_ = position;
    return S_OK;
  }

  HRESULT SetSize(u64 size) override {
    return ResultOf([&] { content_.resize(size); });
  }

  HRESULT Commit() override { return S_OK; }
  u64 Position() const override { return position_; }
  u64 Size() const override { return content_.size(); }

 private:
  Bytes content_;
  size_t position_ = 0;
};

template <class Consumer>
void ForEachBlock(IStream& stream, Consumer consume) {
  ThrowIfFailed(stream.Seek(0));
  // The claimed size plus one, at most 256 KiB: 100 gives 101, and a claim of 0 still gives 1,
  // since reading into an empty block would look like the end.
  Bytes block(std::min(stream.Size(), kCopyBlockSize - 1) + 1);
  while (const auto count = ReadSome(stream, block)) consume(ByteView(block).first(count));
}

}  // namespace

ComPtr<IStream> CreateMemoryStream(Bytes content) {
  return MakeCom<MemoryStream>(std::move(content));
}

size_t ReadSome(IStream& stream, std::span<u8> buffer) {
  size_t read = 0;
  ThrowIfFailed(stream.Read(buffer, read));
  return read;
}

Bytes ReadAll(IStream& stream) {
  Bytes all;
  ForEachBlock(stream, [&](ByteView block) { all.insert(all.end(), block.begin(), block.end()); });
  return all;
}

void WriteAll(IStream& stream, ByteView bytes) {
  size_t written = 0;
  ThrowIfFailed(stream.Write(bytes, written));
  if (written != bytes.size()) Throw(STG_E_WRITEFAULT);
}

void RoomWriter::WriteMore(ByteView bytes) {
  while (!bytes.empty()) {
    if (used_ == room_.size()) {
      // The old room goes back first, because asking for new room ends its validity.
      Fill();
      if (const auto result = stream_.Room(room_); Failed(result)) throw UbfException(result);
    }
    const auto taken = std::min(bytes.size(), room_.size() - used_);
    std::memcpy(room_.data() + used_, bytes.data(), taken);
    used_ += taken;
    bytes = bytes.subspan(taken);
  }
}

void RoomWriter::Fill() {
  // Cleared before the call, so that a failure cannot lead to the same bytes being filled twice.
  const auto used = std::exchange(used_, 0);
  room_ = {};
  if (used == 0) return;
  if (const auto result = stream_.Fill(used); Failed(result)) throw UbfException(result);
}

u64 CopyStream(IStream& source, IStream& target) {
  u64 copied = 0;
  ForEachBlock(source, [&](ByteView block) {
    WriteAll(target, block);
    copied += block.size();
  });
  return copied;
}
