#include "host/package/deflating_stream.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include "platform/file.h"
#include "platform/text.h"

namespace host {
namespace {

constexpr size_t kPieceSize = 1 << 20;
constexpr size_t kWindowSize = 1 << ISAL_DEF_MAX_HIST_BITS;
constexpr size_t kInputCapacity = kWindowSize + kPieceSize;
// The least room that is lent, where the writer does not say how much it has.
constexpr size_t kLeastRoomLent = 64 * 1024;
constexpr int kLevel = 2;
constexpr size_t kLevelBufferSize = ISAL_DEF_LVL2_DEFAULT;

// Deflated content beyond this goes to a file.
constexpr u64 kMostHeld = 1 << 20;

// Incompressible content is stored in blocks of at most 64 KB, each with a header of 5 bytes.
constexpr size_t kLeastRoom = 1 << 16;

// The checksum of content that runs on from another is the other's moved on by the new content's
// length: a product, modulo the checksum's polynomial, with x to the power of its count of bits.
// Terms are kept highest bit first, as the checksum is.
constexpr u32 kCrcPolynomial = 0xEDB88320;
constexpr u32 kCrcOne = 1U << 31;
constexpr u32 kCrcXToThe8 = kCrcOne >> 8;

u32 MultiplyModulo(u32 left, u32 right) {
  u32 product = 0;
  for (u32 term = kCrcOne; term != 0; term >>= 1) {
    if (left & term) product ^= right;
    right = (right & 1) ? (right >> 1) ^ kCrcPolynomial : right >> 1;
  }
  return product;
}

u32 JoinCrcs(u32 first, u32 second, u64 secondSize) {
  u32 shift = kCrcOne;
  for (u32 square = kCrcXToThe8; secondSize != 0; secondSize >>= 1) {
    if (secondSize & 1) shift = MultiplyModulo(shift, square);
    square = MultiplyModulo(square, square);
  }
  return MultiplyModulo(first, shift) ^ second;
}

size_t MaxRunningPieces() {
  static const size_t count = std::clamp(std::thread::hardware_concurrency(), 1U, 3U);
  return count;
}

}  // namespace

std::unique_ptr<DeflatingStream::Scratch> DeflatingStream::SharedMemory::TakeScratch() {
  const std::lock_guard lock(mutex_);
  if (scratch_.empty()) return std::make_unique<Scratch>();
  auto taken = std::move(scratch_.back());
  scratch_.pop_back();
  return taken;
}

void DeflatingStream::SharedMemory::GiveScratch(std::unique_ptr<Scratch> scratch) {
  const std::lock_guard lock(mutex_);
  scratch_.push_back(std::move(scratch));
}

// Every piece but the last ends on a byte boundary, so the pieces join into one deflate stream.
DeflatingStream::Piece DeflatingStream::DeflatePiece(Input input, size_t historySize, bool last,
                                                     SharedMemory& memory) {
  auto scratch = memory.TakeScratch();
  auto& level = scratch->level;
  level.assign(kLevelBufferSize, 0);
  isal_zstream z{};
  isal_deflate_init(&z);
  z.level = kLevel;
  z.level_buf = level.data();
  z.level_buf_size = level.size();
  z.flush = SYNC_FLUSH;
  z.end_of_stream = last ? 1 : 0;
  if (historySize > 0 && isal_deflate_set_dict(&z, input.bytes.get(), historySize) != COMP_OK) {
    Throw(E_OUTOFMEMORY);
  }

  const auto content = ByteView(input.bytes.get(), input.size).subspan(historySize);
  auto& output = scratch->output;
  auto& room = scratch->room;
  if (room < content.size() + content.size() / 8 + kLeastRoom) {
    room = content.size() + content.size() / 8 + kLeastRoom;
    // Left unset, so that memory takes only the pages that the deflated bytes reach.
    output = std::make_unique_for_overwrite<u8[]>(room);
  }
  z.next_in = const_cast<u8*>(content.data());
  z.avail_in = static_cast<u32>(content.size());
  z.next_out = output.get();
  z.avail_out = static_cast<u32>(room);
  while (true) {
    const u64 before = u64{z.avail_in} + z.avail_out;
    if (isal_deflate(&z) != COMP_OK) Throw(STG_E_WRITEFAULT);
    const bool done = last ? z.internal_state.state == ZSTATE_END
                           : z.avail_in == 0 && z.internal_state.state == ZSTATE_NEW_HDR;
    if (done) break;
    if (z.avail_out < kLeastRoom) {
      auto larger = std::make_unique_for_overwrite<u8[]>(room + kLeastRoom);
      std::copy_n(output.get(), z.total_out, larger.get());
      output = std::move(larger);
      room += kLeastRoom;
      z.next_out = output.get() + z.total_out;
      z.avail_out = static_cast<u32>(room - z.total_out);
    } else if (u64{z.avail_in} + z.avail_out == before) {
      Throw(STG_E_WRITEFAULT);
    }
  }
  const auto crc = crc32_gzip_refl(0, content.data(), content.size());
  return {std::move(scratch), z.total_out, content.size(), crc, std::move(input)};
}

HRESULT DeflatingStream::Write(ByteView bytes, size_t& written) {
  written = 0;
  if (closed_) failure_ = STG_E_ACCESSDENIED;
  if (Failed(failure_)) return failure_;
  failure_ = ResultOf([&] {
    while (written < bytes.size()) {
      const auto room = FreeRoom(bytes.size() - written);
      const auto taken = std::min(room.size(), bytes.size() - written);
      std::copy_n(bytes.data() + written, taken, room.data());
      written += taken;
      Filled(taken);
    }
  });
  return failure_;
}

HRESULT DeflatingStream::Room(std::span<u8>& room) {
  room = {};
  if (closed_) failure_ = STG_E_ACCESSDENIED;
  if (Failed(failure_)) return failure_;
  failure_ = ResultOf([&] { room = FreeRoom(kLeastRoomLent); });
  return failure_;
}

HRESULT DeflatingStream::Fill(size_t count) {
  if (closed_) failure_ = STG_E_ACCESSDENIED;
  if (Failed(failure_)) return failure_;
  // More than the room would be bytes that nobody wrote.
  if (count > std::min(input_.capacity, historySize_ + kPieceSize) - input_.size) {
    failure_ = E_INVALIDARG;
  }
  if (Failed(failure_)) return failure_;
  failure_ = ResultOf([&] { Filled(count); });
  return failure_;
}

// A small part takes the memory of its content alone.
std::span<u8> DeflatingStream::FreeRoom(size_t wanted) {
  const auto pieceEnd = historySize_ + kPieceSize;
  if (input_.size == input_.capacity) {
    const auto capacity = std::min(std::max(2 * input_.capacity, input_.size + wanted), pieceEnd);
    auto larger = std::make_unique_for_overwrite<u8[]>(capacity);
    std::copy_n(input_.bytes.get(), input_.size, larger.get());
    input_.bytes = std::move(larger);
    input_.capacity = capacity;
  }
  return {input_.bytes.get() + input_.size, std::min(input_.capacity, pieceEnd) - input_.size};
}

void DeflatingStream::Filled(size_t count) {
  input_.size += count;
  size_ += count;
  if (input_.size == historySize_ + kPieceSize) StartPiece(/*last=*/false);
}

HRESULT DeflatingStream::Read(std::span<u8> /*buffer*/, size_t& read) {
  read = 0;
  return STG_E_ACCESSDENIED;
}

void DeflatingStream::StartPiece(bool last) {
  if (running_.size() >= MaxRunningPieces()) CollectPiece();
  Input next;
  if (!last) {
    // The memory of a piece that is done, whose pages are there already.
    if (!spareInputs_.empty()) {
      next = std::move(spareInputs_.back());
      spareInputs_.pop_back();
    }
    if (next.capacity < kInputCapacity) {
      next.bytes = std::make_unique_for_overwrite<u8[]>(kInputCapacity);
      next.capacity = kInputCapacity;
    }
    std::copy_n(input_.bytes.get() + input_.size - kWindowSize, kWindowSize, next.bytes.get());
    next.size = kWindowSize;
  }
  // The writer waits for the last piece anyway, so it may as well deflate that itself.
  const auto launch = last ? std::launch::deferred : std::launch::async;
  running_.push_back(
      std::async(launch, DeflatePiece, std::move(input_), historySize_, last, std::ref(*memory_)));
  input_ = std::move(next);
  historySize_ = input_.size;
}

void DeflatingStream::CollectPiece() {
  auto piece = running_.front().get();
  running_.erase(running_.begin());
  // The next piece needs one, which is all that is worth keeping.
  if (spareInputs_.empty()) {
    piece.input.size = 0;
    spareInputs_.push_back(std::move(piece.input));
  }
  result_.crc = JoinCrcs(result_.crc, piece.crc, piece.size);
  result_.size += piece.size;
  const ByteView deflated(piece.scratch->output.get(), piece.deflatedSize);
  // What goes to the file goes there from the piece's own memory.
  if (held_ + deflated.size() > kMostHeld && CanSpill()) {
    for (const auto& held : result_.pieces) WriteAll(*result_.spilled, held);
    WriteAll(*result_.spilled, deflated);
    result_.spilledSize += held_ + deflated.size();
    result_.pieces.clear();
    held_ = 0;
  } else {
    result_.pieces.emplace_back(deflated.begin(), deflated.end());
    held_ += deflated.size();
  }
  memory_->GiveScratch(std::move(piece.scratch));
}

// Where no file can be made, the content stays in memory.
bool DeflatingStream::CanSpill() {
  if (!result_.spilled && !cannotSpill_) {
    std::error_code noFolder;
    const auto folder = std::filesystem::temp_directory_path(noFolder);
    const auto made =
        ResultOf([&] { result_.spilled = CreateAnonymousFile(FromUtf8(folder.string())).keeper; });
    cannotSpill_ = noFolder || Failed(made);
  }
  return !cannotSpill_;
}

void DeflatingStream::Close() {
  ThrowIfFailed(failure_);
  if (std::exchange(closed_, true)) return;
  StartPiece(/*last=*/true);
  while (!running_.empty()) CollectPiece();
  // The content stays until the package is written; what made it, not.
  memory_.reset();
  spareInputs_ = std::vector<Input>();
  input_ = {};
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
