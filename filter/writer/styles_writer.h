#pragma once

#include "filter/core/biff12/record_writer.h"
#include "platform/intern_table.h"
#include "sdk/styles.h"

namespace xlsb {

class KStyleTables;
class KXlsbWriterEnv;

/// Writes the styles part. It comes last, after every writer that adds to the style tables.
class KStylesPartWriter {
 public:
  /// Adds the part.
  explicit KStylesPartWriter(KXlsbWriterEnv& env);

  void Write();

 private:
  enum class XfUse { Style, Cell, QuotePrefixedCell };

  /// Encodes every XF, and thereby numbers the fills and borders, which precede them in the part.
  void Build();
  Bytes EncodeXf(const XlsbCellFormat& format, u32 parent, XfUse use);
  u32 FindOrAddFill(const XlsbFill& fill);
  u32 FindOrAddBorder(const Borders& borders);

  void WriteNumFmts();
  void WriteFonts();
  void WriteFont(const XlsbFont& font);
  void WriteCellStyles();
  void WriteColors();

  template <class Bodies>
  void WriteList(RecordType begin, RecordType item, RecordType end, const Bodies& bodies, size_t count);

  KXlsbWriterEnv& env_;
  const IStyles& host_;
  KStyleTables& tables_;
  KXlsbRecordWriter out_;
  // Record bodies.
  InternTable<Bytes> fills_;
  InternTable<Bytes> borders_;
  std::vector<Bytes> styleXfs_;
  std::vector<Bytes> cellXfs_;
};

}  // namespace xlsb
