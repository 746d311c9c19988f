#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/stream.h"

namespace host {

/// The content of a ZIP entry, ready to be stored.
struct Deflated {
  /// Of a large entry: its first deflated bytes, in a file without a name from its start, so that
  /// memory holds no more than the last pieces.
  ComPtr<IStream> spilled;
  u64 spilledSize = 0;

  std::vector<Bytes> pieces;
  u64 size = 0;
  u32 crc = 0;
};

/// Takes the content of a part, forward only, and keeps it deflated. Large content is deflated in
/// pieces on other threads while the writer goes on, and all but its last megabyte goes to a
/// file without a name in the temporary folder, where one can be made.
class DeflatingStream : public Implements<IStream, IRoomStream> {
 public:
  HRESULT Write(ByteView bytes, size_t& written) override;
  HRESULT Room(std::span<u8>& room) override;
  HRESULT Fill(size_t count) override;
  HRESULT Read(std::span<u8> buffer, size_t& read) override;
  HRESULT Seek(u64 position) override { return position == size_ ? S_OK : STG_E_SEEKERROR; }
  HRESULT SetSize(u64 size) override { return Seek(size); }
  HRESULT Commit() override { return failure_; }
  u64 Position() const override { return size_; }
  u64 Size() const override { return size_; }

  /// Ends the content and waits for its last piece; a later write fails.
  void Close();

  /// Closes. Throws the failure of any earlier write.
  Deflated TakeResult();

 private:
  /// What a piece works in, kept from piece to piece so that its pages are not made anew.
  struct Scratch {
    Bytes level;
    std::unique_ptr<u8[]> output;
    size_t room = 0;
  };

  /// Content to deflate, after the end of the content before it; left unset beyond its size.
  struct Input {
    std::unique_ptr<u8[]> bytes;
    size_t size = 0;
    size_t capacity = 0;
  };

  struct Piece {
    /// Holds the deflated bytes until the writer copies them out, so that what stays is made by
    /// the writer's thread, in memory that the next piece can use again.
    std::unique_ptr<Scratch> scratch;
    size_t deflatedSize;
    size_t size;
    u32 crc;  // Of the piece alone.
    /// Given back, for the memory.
    Input input;
  };

  /// Of the pieces of one stream, whichever thread they run on.
  class SharedMemory {
   public:
    std::unique_ptr<Scratch> TakeScratch();
    void GiveScratch(std::unique_ptr<Scratch> scratch);

   private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Scratch>> scratch_;
  };

  static Piece DeflatePiece(Input input, size_t historySize, bool last, SharedMemory& memory);

  /// Where the next bytes go, up to the end of the piece; never empty, and with room for
  /// `wanted` where the piece has it.
  std::span<u8> FreeRoom(size_t wanted);
  void Filled(size_t count);
  void StartPiece(bool last);
  void CollectPiece();
  /// Whether the deflated bytes can go to a file.
  bool CanSpill();

  // The end of the previous piece, which the next may refer to, and then the next.
  Input input_;
  size_t historySize_ = 0;
  std::unique_ptr<SharedMemory> memory_ = std::make_unique<SharedMemory>();
  std::vector<Input> spareInputs_;
  // A few at a time, after the memory that their pieces use, so that it waits for them first. A
  // deque would take half a kilobyte even for the many parts that run none.
  std::vector<std::future<Piece>> running_;
  Deflated result_;
  u64 held_ = 0;
  bool cannotSpill_ = false;
  u64 size_ = 0;
  bool closed_ = false;
  HRESULT failure_ = S_OK;
};

Deflated Deflate(ByteView bytes);

}  // namespace host
