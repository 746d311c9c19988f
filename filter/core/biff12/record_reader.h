#pragma once

#include <optional>

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/record_header.h"
#include "filter/core/biff12/record_types.h"
#include "platform/stream.h"

class IProgressCallback;

namespace xlsb {

/// Turns a part's stream into records. A failed read is thrown with its code and a cut record as
/// kDamagedPart, so the end is always the true end.
class KXlsbRecordReader {
 public:
  explicit KXlsbRecordReader(IProgressCallback* progress = nullptr) : progress_(progress) {}

  /// Starts at the stream's beginning.
  void Attach(IStream& stream);

  /// Moves to the next record; false at the end.
  bool Next() {
    if (Buffered() < record_header::kMaxSize && !HasAnotherRecord()) return false;
    // At least two bytes are buffered here. Most records have a type and a size of one byte each.
    Header header{static_cast<RecordType>(next_[0]), next_[1]};
    if (((next_[0] | next_[1]) & record_header::kMoreGroups.Mask()) == 0) [[likely]] {
      next_ += 2;
    } else {
      FieldCursor fields = Unread();
      header = ReadHeader(fields);
      next_ = end_ - fields.Left();
    }
    if (Buffered() < header.size) [[unlikely]] {
      BufferBody(header.size);
    }
    type_ = header.type;
    body_ = {next_, header.size};
    next_ += header.size;
    return true;
  }

  /// The type that Next will find; none at the end. The current record stays as it is.
  std::optional<RecordType> PeekType() {
    if (Buffered() < record_header::kMaxSize && !HasAnotherRecord()) return std::nullopt;
    FieldCursor fields = Unread();
    return ReadHeader(fields).type;
  }

  /// Moves on only when the next record is of that type.
  bool NextIf(RecordType type) { return PeekType() == type && Next(); }

  RecordType Type() const { return type_; }

  /// The current body, which lasts until the next call of Next.
  ByteView Data() const { return body_; }
  FieldCursor Fields() const { return FieldCursor(body_); }

 private:
  struct Header {
    RecordType type;
    u32 size;
  };

  static u32 ReadGroups(FieldCursor& fields, unsigned maxBytes) {
    using namespace record_header;
    u32 value = 0;
    for (unsigned i = 0; i < maxBytes; ++i) {
      const u8 byte = fields.U8();
      value |= kGroup.In(byte) << (kGroup.width * i);
      if (!kMoreGroups.In(byte)) break;
    }
    return value;
  }

  static Header ReadHeader(FieldCursor& fields) {
    return {static_cast<RecordType>(ReadGroups(fields, record_header::kMaxTypeBytes)),
            ReadGroups(fields, record_header::kMaxSizeBytes)};
  }

  size_t Buffered() const { return static_cast<size_t>(end_ - next_); }
  FieldCursor Unread() const { return FieldCursor({next_, end_}); }

  bool HasAnotherRecord();
  void BufferBody(size_t size);
  void Refill(size_t wanted);
  void KeepBody();
  bool TakeBlock();

  IProgressCallback* progress_;
  ComPtr<IStream> stream_;
  // Most records are read where the stream holds them; only those that cross the end of a block
  // are copied, into `joined_`, with the first bytes of the next block. Past those records,
  // reading goes on in the block itself, which `untaken_` holds from the seam on.
  ComPtr<ILendingStream> lender_;
  bool streamEnded_ = true;
  Bytes block_;  // For a stream that cannot lend.
  ByteView untaken_;
  Bytes joined_;
  bool inJoined_ = false;
  size_t seam_ = 0;
  // Holds the current body while a look ahead has moved on to other bytes.
  Bytes keptBody_;
  const u8* next_ = nullptr;
  const u8* end_ = nullptr;
  RecordType type_{};
  ByteView body_;
};

}  // namespace xlsb
