#pragma once

#include "sdk/workbook.h"

class WorksheetPart;

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// What the writers of one sheet work with. All of it outlives them.
struct SheetTarget {
  KXlsbWriterEnv& env;
  /// Looked at only, so that a sheet gets none of the services it lacks.
  const ISheet& sheet;
  WorksheetPart& part;

  /// The records of the sheet's own part.
  KXlsbRecordWriter& out;

  /// A chart or dialog sheet is written as a worksheet, so this is the only other kind.
  bool IsMacroSheet() const { return sheet.Kind() == SheetKind::Macro; }
};

}  // namespace xlsb
