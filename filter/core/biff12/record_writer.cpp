#include "filter/core/biff12/record_writer.h"

#include "filter/core/biff12/formula_buffer.h"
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

KXlsbRecordWriter& KXlsbRecordWriter::WriteFormula(const XlsbFormulaBuffer& formula) {
  return WriteU32Blob(formula.rgce.Written()).WriteU32Blob(formula.rgcb.Written());
}

KXlsbRecordWriter& KXlsbRecordWriter::WriteFormulaWithPrefix(const XlsbFormulaBuffer& formula) {
  constexpr u32 kFrtFormulaFlags = 2;
  const auto rgce = formula.rgce.Written();
  const auto rgcb = formula.rgcb.Written();
  return U32(kFrtFormulaFlags).U32(rgce.size()).U32(rgcb.size()).Write(rgce).Write(rgcb);
}

void KXlsbRecordWriter::EndRecord() {
  const auto body = Written();
  if (body.size() > record_header::kMaxBodySize) Throw(kLimitExceeded);
  // Most records have a type and a size of one group each.
  constexpr auto kOneGroup = record_header::kGroup.Mask();
  if (type_ <= kOneGroup && body.size() <= kOneGroup) [[likely]] {
    return out_.Write(static_cast<u8>(type_), static_cast<u8>(body.size()), body);
  }
  WriteGroups(type_);
  WriteGroups(body.size());
  out_.Write(body);
}

void KXlsbRecordWriter::Finish() {
  out_.Flush();
  if (part_) part_->Finish();
}

}  // namespace xlsb
