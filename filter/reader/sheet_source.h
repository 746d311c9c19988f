#pragma once

class ISheet;
class WorksheetPart;

namespace xlsb {

class KXlsbImportContext;
class KXlsbRecordReader;

/// What the readers of one sheet part work with. All of it outlives them.
///
/// Each family of records has a reader of its own, made from this, with a `bool Offer()` that
/// handles the current record when it is one of the family's.
struct SheetSource {
  KXlsbImportContext& context;
  ISheet& sheet;
  WorksheetPart& part;
  KXlsbRecordReader& records;
};

}  // namespace xlsb
