#pragma once

#include <cstring>

#include "platform/com.h"

/// A sequence of bytes with a position, used by one thread at a time.
class IStream : public IUnknown {
 public:
  static constexpr GUID kIid = "0000000C-0000-0000-C000-000000000046"_guid;

  /// Delivers fewer bytes than asked for only at the end.
  [[nodiscard]] virtual HRESULT Read(std::span<u8> buffer, size_t& read) = 0;
  [[nodiscard]] virtual HRESULT Write(ByteView bytes, size_t& written) = 0;
  [[nodiscard]] virtual HRESULT Seek(u64 position) = 0;
  [[nodiscard]] virtual HRESULT SetSize(u64 size) = 0;

  /// Makes what was written durable.
  [[nodiscard]] virtual HRESULT Commit() = 0;

  virtual u64 Position() const = 0;

  /// For a part of a package this is the file's claim: never allocate by it.
  virtual u64 Size() const = 0;
};

/// A stream whose bytes are already in memory, in blocks, can lend them instead of copying.
class ILendingStream : public IUnknown {
 public:
  static constexpr GUID kIid = "5E1D0B7A-3C2F-4B8E-9A61-0D4C7F2B9E13"_guid;

  /// The next bytes, at most `most`, and as if read: empty only at the end. They stay valid until
  /// the next call of Lend, Read or Seek.
  [[nodiscard]] virtual HRESULT Lend(size_t most, ByteView& lent) = 0;
};

/// A stream that keeps what is written in memory of its own can give room to write in, so that the
/// bytes are made where they stay rather than copied there.
class IRoomStream : public IUnknown {
 public:
  static constexpr GUID kIid = "8B3E6C21-7A4D-4F90-B5E2-19C0D6A4F37E"_guid;

  /// Room for the next bytes, never empty. It stays valid until the next call of Room, Fill or
  /// Write.
  [[nodiscard]] virtual HRESULT Room(std::span<u8>& room) = 0;

  /// The first `count` bytes of the room given last are written, as if by Write.
  [[nodiscard]] virtual HRESULT Fill(size_t count) = 0;
};

/// Writes into the room of a stream, taking more as it fills. Throws the code of a failure.
class RoomWriter {
 public:
  explicit RoomWriter(IRoomStream& stream) : stream_(stream) {}
  RoomWriter(const RoomWriter&) = delete;
  RoomWriter& operator=(const RoomWriter&) = delete;

  /// Inline, as it is called for every few records of a sheet.
  void Write(ByteView bytes) {
    if (bytes.size() <= room_.size() - used_) [[likely]] {
      if (!bytes.empty()) std::memcpy(room_.data() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    WriteMore(bytes);
  }

  /// Hands what was written to the stream. Until then, it is not the stream's.
  void Fill();

 private:
  void WriteMore(ByteView bytes);

  IRoomStream& stream_;
  std::span<u8> room_;
  size_t used_ = 0;
};

ComPtr<IStream> CreateMemoryStream(Bytes content = {});

// Each of these throws the code of a failure.

size_t ReadSome(IStream& stream, std::span<u8> buffer);

/// The stream from its start.
Bytes ReadAll(IStream& stream);

void WriteAll(IStream& stream, ByteView bytes);

/// Copies `source` from its start to the position of `target`, and returns the count of bytes.
u64 CopyStream(IStream& source, IStream& target);
