/*
 * Frames records in a buffer and sends them to the sink in large pieces. Bytes before `ended_` are
 * whole records, `start_` is where the open record's body begins and `size_` is the end of what is
 * written; ending a record brings all three together. Once enough has gathered, the whole records
 * go out and the buffer starts again at zero. Finish has to come last, as it sends the remainder
 * before it finishes the part.
 */
#include "filter/core/biff12/record_writer.h"

#include "filter/core/biff12/formula_buffer.h"
#include "filter/core/biff12/record_header.h"
#include "sdk/package.h"
#include "sdk/results.h"

namespace xlsb {

KXlsbRecordWriter::KXlsbRecordWriter(OpenXmlPart& part) : sink_(part.GetStream()), part_(&part) {}

inline u8* KXlsbRecordWriter::WriteGroups(u8* out, size_t value) {
  using namespace record_header;
  // The lowest bits go first, and every byte but the last carries the mark that more follow: 300
  // becomes AC 02.
  for (; value > kGroup.Mask(); value >>= kGroup.width) {
    *out++ = static_cast<u8>(kGroup.With(value) | kMoreGroups.Mask());
  }
  *out++ = static_cast<u8>(value);
  return out;
}

KXlsbRecordWriter& KXlsbRecordWriter::WriteFormula(const XlsbFormulaBuffer& formula) {
  return WriteU32Blob(formula.rgce.Written()).WriteU32Blob(formula.rgcb.Written());
}

KXlsbRecordWriter& KXlsbRecordWriter::WriteFormulaWithPrefix(const XlsbFormulaBuffer& formula,
                                                             u32 flags) {
  const auto rgce = formula.rgce.Written();
  const auto rgcb = formula.rgcb.Written();
  return U32(flags).U32(rgce.size()).U32(rgcb.size()).Write(rgce).Write(rgcb);
}

void KXlsbRecordWriter::EndLongRecord() {
  // Only BeginRecord leaves room for a header.
  if (start_ == ended_) Throw(E_UNEXPECTED);
  // Taken before Extend, which moves `size_` on.
  const auto bodySize = size_ - start_;
  if (bodySize > record_header::kMaxBodySize) Throw(kLimitExceeded);
  const auto extraSizeGroups = GroupCount(bodySize) - 1;
  if (extraSizeGroups > 0) {
    Extend(extraSizeGroups);
    // The body has to move before the header is written, as a wider size would overwrite its first
    // bytes. A body of 200 bytes needs two bytes for its size, so it moves up by one.
    std::memmove(&bytes_[start_ + extraSizeGroups], &bytes_[start_], bodySize);
  }
  WriteGroups(WriteGroups(&bytes_[ended_], type_), bodySize);
  ended_ = start_ = size_;
  if (ended_ >= kEndedToWrite && !keepsRecords_) WriteEnded();
}

KXlsbRecordWriter& KXlsbRecordWriter::WriteRecords(ByteView records) {
  if (size_ != ended_) [[unlikely]]
    Throw(E_UNEXPECTED);
  // A large piece goes on as it is, rather than through the buffer.
  if (records.size() >= kEndedToWrite && !keepsRecords_) {
    // The buffered records go first, or they would land after these in the stream.
    WriteEnded();
    if (!sink_) ThrowDiskIoError(STG_E_WRITEFAULT);
    WriteStreamChunked(*sink_, records);
    return *this;
  }
  Write(records);
  ended_ = start_ = size_;
  if (ended_ >= kEndedToWrite && !keepsRecords_) WriteEnded();
  return *this;
}

ComPtr<IRoomStream> KXlsbRecordWriter::RoomOfSink() {
  if (size_ != ended_) [[unlikely]]
    Throw(E_UNEXPECTED);
  if (keepsRecords_) return nullptr;
  WriteEnded();
  return Query<IRoomStream>(sink_.Get());
}

void KXlsbRecordWriter::WriteEnded() {
  if (ended_ == 0) return;
  if (!sink_) ThrowDiskIoError(STG_E_WRITEFAULT);
  WriteStreamChunked(*sink_, ByteView(bytes_).first(ended_));
  ended_ = start_ = size_ = 0;
}

void KXlsbRecordWriter::Finish() {
  WriteEnded();
  if (part_) part_->Finish();
}

}  // namespace xlsb
