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

  /// Fills or borders that a file cannot tell apart share an index.
  using RecordBodies = InternTable<Bytes>;

  /// Numbers all that the formats refer to, which precedes them in the part.
  void Build();
  void AddFormat(const XlsbCellFormat& format);
  u32 FindOrAddFill(const XlsbFill& fill);
  u32 FindOrAddBorder(const Borders& borders);

  void WriteNumFmts();
  void WriteFonts();
  void WriteFont(const XlsbFont& font);
  void WriteList(RecordType begin, RecordType item, RecordType end, const RecordBodies& bodies);
  void WriteCellStyleXfs();
  void WriteCellXfs();
  void WriteXf(const XlsbCellFormat& format, StyleId parent, XfUse use);
  void WriteCellStyles();
  void WriteColors();

  KXlsbWriterEnv& env_;
  const IStyles& host_;
  KStyleTables& tables_;
  KXlsbRecordWriter out_;
  RecordBodies fills_;
  RecordBodies borders_;
};

}  // namespace xlsb
