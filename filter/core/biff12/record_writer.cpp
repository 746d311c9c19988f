#include "filter/core/biff12/record_writer.h"

#include "filter/core/biff12/record_header.h"
#include "sdk/package.h"
#include "sdk/results.h"

namespace xlsb {

KXlsbRecordWriter::KXlsbRecordWriter(OpenXmlPart& part) : out_(part.GetStream()), part_(&part) {}

inline void KXlsbRecordWriter::WriteGroups(size_t value) {
  using namespace record_header;
  for (; value > kGroup.Mask(); value >>= kGroup.width) {
    out_.Put(static_cast<u8>(kGroup.With(value) | kMoreGroups.Mask()));
  }
  out_.Put(static_cast<u8>(value));
}

void KXlsbRecordWriter::EndRecord() {
  const auto body = Written();
  if (body.size() > record_header::kMaxBodySize) Throw(kLimitExceeded);
  WriteGroups(type_);
  WriteGroups(body.size());
  out_.Write(body);
}

void KXlsbRecordWriter::Finish() {
  out_.Flush();
  if (part_) part_->Finish();
}

}  // namespace xlsb
