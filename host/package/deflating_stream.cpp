#include "host/package/deflating_stream.h"

#include <algorithm>
#include <thread>

#define ZLIB_CONST
#include <zlib.h>

#include "platform/scope_exit.h"

namespace host {
namespace {

constexpr size_t kPieceSize = 1 << 20;
constexpr size_t kWindowSize = 1 << MAX_WBITS;
constexpr int kLevel = 6;
constexpr int kMemoryLevel = 8;
constexpr int kRawDeflate = -MAX_WBITS;
constexpr size_t kFlushMarkerSize = 16;

size_t MaxRunningPieces() {
  static const size_t count = std::clamp(std::thread::hardware_concurrency(), 1U, 16U);
  return count;
}

}  // namespace

// Every piece but the last ends on a byte boundary, so the pieces join into one deflate stream.
DeflatingStream::Piece DeflatingStream::DeflatePiece(const Bytes& input, size_t historySize,
                                                     bool last) {
  z_stream z{};
  if (deflateInit2(&z, kLevel, Z_DEFLATED, kRawDeflate, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    Throw(E_OUTOFMEMORY);
  }
  const ScopeExit end([&] { deflateEnd(&z); });
  if (historySize > 0) deflateSetDictionary(&z, input.data(), historySize);

  const auto content = ByteView(input).subspan(historySize);
  Bytes output(deflateBound(&z, content.size()) + kFlushMarkerSize);
  z.next_in = content.data();
  z.avail_in = content.size();
  z.next_out = output.data();
  z.avail_out = output.size();
  const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  if (status != (last ? Z_STREAM_END : Z_OK) || z.avail_out == 0) Throw(STG_E_WRITEFAULT);

  return {Bytes(output.data(), z.next_out), content.size(),
          static_cast<u32>(crc32_z(0, content.data(), content.size()))};
}

HRESULT DeflatingStream::Write(ByteView bytes, size_t& written) {
  written = 0;
  if (closed_) failure_ = STG_E_ACCESSDENIED;
  if (Failed(failure_)) return failure_;
  failure_ = ResultOf([&] {
    while (written < bytes.size()) {
      const auto room = historySize_ + kPieceSize - input_.size();
      const auto taken = bytes.subspan(written, std::min(room, bytes.size() - written));
      input_.insert(input_.end(), taken.begin(), taken.end());
      written += taken.size();
      if (taken.size() == room) StartPiece(/*last=*/false);
    }
  });
  size_ += written;
  return failure_;
}

HRESULT DeflatingStream::Read(std::span<u8> /*buffer*/, size_t& read) {
  read = 0;
  return STG_E_ACCESSDENIED;
}

void DeflatingStream::StartPiece(bool last) {
  Bytes next;
  if (!last) {
    next.reserve(kWindowSize + kPieceSize);
    next.assign(input_.end() - kWindowSize, input_.end());
  }
  if (running_.size() >= MaxRunningPieces()) CollectPiece();
  // The writer waits for the last piece anyway, so it may as well deflate that itself.
  const auto launch = last ? std::launch::deferred : std::launch::async;
  running_.push_back(std::async(launch, DeflatePiece, std::move(input_), historySize_, last));
  input_ = std::move(next);
  historySize_ = input_.size();
}

void DeflatingStream::CollectPiece() {
  auto piece = running_.front().get();
  running_.pop_front();
  result_.crc = crc32_combine(result_.crc, piece.crc, static_cast<z_off_t>(piece.size));
  result_.size += piece.size;
  result_.pieces.push_back(std::move(piece.deflated));
}

void DeflatingStream::Close() {
  ThrowIfFailed(failure_);
  if (std::exchange(closed_, true)) return;
  StartPiece(/*last=*/true);
  while (!running_.empty()) CollectPiece();
}

Deflated DeflatingStream::TakeResult() {
  Close();
  return std::move(result_);
}

Deflated Deflate(ByteView bytes) {
  const auto stream = MakeCom<DeflatingStream>();
  WriteAll(*stream, bytes);
  return stream->TakeResult();
}

}  // namespace host
