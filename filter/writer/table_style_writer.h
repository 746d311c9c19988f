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
  /// Where the file listed them, or the book holds slicers or slicer styles.
  void WriteSlicerStyles();

  /// Where the file listed them.
  void WriteTimelineStyles();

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

  struct TimelineStyleDxfs {
    const TimelineStyle* style;
    /// Type and format, in the file's order.
    std::vector<std::pair<u32, u32>> elements;
  };

  static TableStyleDxfs CollectTableStyleDxfs(KXlsbWriterEnv& env, const TableStyle& style);
  void WriteTableStyle(const TableStyleDxfs& entry);
  void WriteSlicerStyle(const TableStyleDxfs& entry);
  void WriteTimelineStyle(const TimelineStyleDxfs& entry);

  const ITableStyles& host_;
  KXlsbRecordWriter& out_;
  std::vector<TableStyleDxfs> styles_;
  std::vector<TimelineStyleDxfs> timelines_;
  bool holdsSlicers_ = false;
};

}  // namespace xlsb
