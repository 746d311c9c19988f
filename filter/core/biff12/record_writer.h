#pragma once

#include "filter/core/biff12/field_writer.h"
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
  explicit KXlsbRecordWriter(IStream& stream) : out_(&stream) {}

  /// A record that was begun and not ended is dropped.
  KXlsbRecordWriter& BeginRecord(RecordType type) {
    type_ = type;
    Clear();
    return *this;
  }

  /// cce, rgce, cb, rgcb.
  KXlsbRecordWriter& WriteFormula(const XlsbFormulaBuffer& formula);

  /// A formula in the header of a future record: its flags, then cce, cb, rgce, rgcb.
  KXlsbRecordWriter& WriteFormulaWithPrefix(const XlsbFormulaBuffer& formula);

  void EndRecord();

  void WriteEmptyRecord(RecordType type) { BeginRecord(type).EndRecord(); }

  /// Writes out what is buffered, and finishes the part when there is one.
  void Finish();

 private:
  void WriteGroups(size_t value);

  KBufferedStream out_;
  OpenXmlPart* part_ = nullptr;
  RecordType type_{};
};

}  // namespace xlsb
