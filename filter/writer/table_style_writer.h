#pragma once

#include "sdk/table_styles.h"

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// Writes the table, pivot and slicer styles that a reader cannot know by name.
class KTableStyleWriter {
 public:
  /// Appends the formats of their elements to the environment's lists, so it is made before those
  /// are written.
  KTableStyleWriter(KXlsbWriterEnv& env, KXlsbRecordWriter& out);

  void WriteTableStyles();
  void WriteSlicerStyles();

 private:
  struct Element {
    TableElementType type;
    u32 stripeSize;
    u32 dxf;
  };

  /// The elements are in ascending order of type.
  struct TableStyleDxfs {
    const TableStyle* style;
    std::vector<Element> tableElements;
    std::vector<Element> slicerElements;
  };

  static TableStyleDxfs CollectTableStyleDxfs(KXlsbWriterEnv& env, const TableStyle& style);
  void WriteTableStyle(const TableStyleDxfs& entry);
  void WriteSlicerStyle(const TableStyleDxfs& entry);

  const ITableStyles& host_;
  KXlsbRecordWriter& out_;
  std::vector<TableStyleDxfs> styles_;
};

}  // namespace xlsb
