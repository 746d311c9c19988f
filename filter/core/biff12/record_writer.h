#pragma once

#include <array>

#include "filter/core/biff12/field_writer.h"
#include "filter/core/biff12/record_header.h"
#include "filter/core/biff12/record_types.h"
#include "filter/xmlparts/buffered_stream.h"

class OpenXmlPart;

namespace xlsb {

struct XlsbFormulaBuffer;

/// Writes the records of one part:
///
///   KXlsbRecordWriter out(part);
///   out.BeginRecord(BrtMergeCell).Rfx(range).EndRecord();
///   out.Finish();
///
/// A failed write throws UbfException. Without Finish the part is incomplete.
class KXlsbRecordWriter final : public BasicFieldWriter<KXlsbRecordWriter> {
 public:
  explicit KXlsbRecordWriter(OpenXmlPart& part);
  explicit KXlsbRecordWriter(IStream& stream) : sink_(&stream) {}

  /// Keeps every record in memory, for Records; Finish fails.
  KXlsbRecordWriter() : keepsRecords_(true) {}

  /// A record that was begun and not ended is dropped.
  KXlsbRecordWriter& BeginRecord(RecordType type) {
    type_ = type;
    // Room for the header, which usually takes one byte for the size; a longer body moves up.
    size_ = ended_;
    start_ = ended_ + GroupCount(type) + 1;
    Extend(start_ - ended_);
    return *this;
  }

  /// cce, rgce, cb, rgcb.
  KXlsbRecordWriter& WriteFormula(const XlsbFormulaBuffer& formula);

  /// A formula in the header of a future record: its flags, then cce, cb, rgce, rgcb.
  KXlsbRecordWriter& WriteFormulaWithPrefix(const XlsbFormulaBuffer& formula, u32 flags);

  void EndRecord() {
    // Most records have a type and a size of one group each.
    constexpr auto kOneGroup = record_header::kGroup.Mask();
    const auto bodySize = size_ - start_;
    if (start_ != ended_ && type_ <= kOneGroup && bodySize <= kOneGroup) [[likely]] {
      bytes_[ended_] = static_cast<u8>(type_);
      bytes_[ended_ + 1] = static_cast<u8>(bodySize);
      ended_ = start_ = size_;
      if (ended_ >= kEndedToWrite && !keepsRecords_) [[unlikely]]
        WriteEnded();
      return;
    }
    EndLongRecord();
  }

  void WriteEmptyRecord(RecordType type) { BeginRecord(type).EndRecord(); }

  /// A whole record in one step, as most cells' are, where its type and size take a byte each.
  /// Not while a record is begun.
  template <size_t N>
  void WriteShortRecord(RecordType type, const std::array<u8, N>& body) {
    constexpr auto kOneGroup = record_header::kGroup.Mask();
    static_assert(N <= kOneGroup);
    if (size_ != ended_) [[unlikely]]
      Throw(E_UNEXPECTED);
    if (type > kOneGroup) [[unlikely]] {
      BeginRecord(type).Write(body).EndRecord();
      return;
    }
    auto* out = Extend(N + 2);
    out[0] = static_cast<u8>(type);
    out[1] = static_cast<u8>(N);
    std::memcpy(out + 2, body.data(), N);
    ended_ = start_ = size_;
    if (ended_ >= kEndedToWrite && !keepsRecords_) [[unlikely]]
      WriteEnded();
  }

  /// Adds records that another writer ended, as they are. Not while a record is begun.
  KXlsbRecordWriter& WriteRecords(ByteView records);

  /// Writes out what is buffered, and gives the sink's room to write the next records in place,
  /// where it has any. Nothing else is to be written here until they are filled. Not while a
  /// record is begun.
  ComPtr<IRoomStream> RoomOfSink();

  /// Of a writer that keeps its records: those ended so far.
  std::span<u8> Records() { return std::span(bytes_).first(ended_); }

  /// Of a writer that keeps its records: drops them, and keeps the memory for the next.
  void ClearRecords() { ended_ = start_ = size_ = 0; }

  /// Writes out what is buffered, and finishes the part when there is one.
  void Finish();

 private:
  static size_t GroupCount(size_t value) {
    size_t count = 1;
    for (; value > record_header::kGroup.Mask(); value >>= record_header::kGroup.width) ++count;
    return count;
  }

  static constexpr size_t kEndedToWrite = 64 * 1024;

  static u8* WriteGroups(u8* out, size_t value);
  void EndLongRecord();
  void WriteEnded();

  ComPtr<IStream> sink_;
  // The records before this are whole, and go to the sink in large pieces.
  size_t ended_ = 0;
  OpenXmlPart* part_ = nullptr;
  RecordType type_{};
  bool keepsRecords_ = false;
};

}  // namespace xlsb
