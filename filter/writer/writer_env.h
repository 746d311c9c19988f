#pragma once

#include <memory>
#include <optional>

#include "platform/types.h"

class IBook;
class IBreakIO;
class SpreadsheetDocument;
class WorkbookPart;

namespace xlsb {

class KDataTypeTable;
class KDxfList;
class KExternBookExporter;
class KNameTable;
class KRichValueErrorTable;
class KSstTable;
class KStyleTables;
class KXlsbFormulaEncoder;
class KXlsbWriteDrawingHelper;
struct SavedLinks;
struct SavedPivots;

/// Where a save goes.
struct SavePaths {
  /// Empty when the package is written to a stream.
  WStr target;

  /// The name that the saved book goes by, which the paths of links are relative to.
  WStr documentName;

  /// The package being replaced, in plain form; empty when there is none.
  WStr source;
};

/// The state of one save: the host's objects, the new package, and the tables that the part writers
/// fill and that the last parts are written from. Every writer borrows it.
class KXlsbWriterEnv {
 public:
  /// The host's objects are borrowed. Without `breakIo` there is no progress and no cancel.
  explicit KXlsbWriterEnv(IBook& book, SavePaths paths = {}, IBreakIO* breakIo = nullptr,
                          bool intoStorage = false);
  ~KXlsbWriterEnv();

  IBook& Book() const { return book_; }
  const SavePaths& Paths() const { return paths_; }

  /// Null in a synchronous save.
  IBreakIO* BreakIO() const { return breakIo_; }

  /// Whether the package will be embedded in another document's compound file.
  bool SavesIntoStorage() const { return intoStorage_; }

  /// Throws kCancelled when the user has cancelled the request.
  void ThrowIfCancelled() const;

  /// Takes the new package, and adds its workbook part and the part of each sheet. No part writer
  /// runs before this.
  void SetDocument(std::unique_ptr<SpreadsheetDocument> document);
  SpreadsheetDocument& Document() const { return *document_; }
  WorkbookPart& GetWorkbookPart() const;

  /// The tab id of a sheet: 0 for the index -1, and -1 for any other that is no sheet's.
  i32 GetSheetId(i32 sheetIndex) const;

  /// The differential formats of standard records, and those of future records.
  KDxfList& Dxfs() const { return *dxfs_; }
  KDxfList& ExtendedDxfs() const { return *extendedDxfs_; }

  KXlsbWriteDrawingHelper& DrawingHelper() const { return *drawingHelper_; }
  KStyleTables& StyleTables() const { return *styleTables_; }
  KXlsbFormulaEncoder& FormulaEncoder() const { return *formulaEncoder_; }
  KExternBookExporter& ExternBooks() const { return *externBooks_; }
  SavedLinks& Links() const { return *links_; }
  KNameTable& Names() const { return *names_; }
  KSstTable& SharedStrings() const { return *sharedStrings_; }
  KRichValueErrorTable& RichValues() const { return *richValues_; }
  KDataTypeTable& DataTypes() const { return *dataTypes_; }
  SavedPivots& Pivots() const { return *pivots_; }

  /// Whether a sheet has referred to the metadata of dynamic arrays.
  bool HasDynamicArrays() const { return hasDynamicArrays_; }
  void NoteDynamicArray() { hasDynamicArrays_ = true; }

  /// A new id that no table of the book has, for a table that exists only in the file.
  u32 NextTableId();

 private:
  IBook& book_;
  SavePaths paths_;
  IBreakIO* breakIo_;
  bool intoStorage_;
  std::optional<u32> lastTableId_;
  bool hasDynamicArrays_ = false;
  std::unique_ptr<KSstTable> sharedStrings_;
  std::unique_ptr<SpreadsheetDocument> document_;
  std::unique_ptr<KXlsbWriteDrawingHelper> drawingHelper_;
  std::unique_ptr<KRichValueErrorTable> richValues_;
  std::unique_ptr<KDataTypeTable> dataTypes_;
  std::unique_ptr<SavedPivots> pivots_;
  std::unique_ptr<KStyleTables> styleTables_;
  std::unique_ptr<KDxfList> dxfs_;
  std::unique_ptr<KDxfList> extendedDxfs_;
  std::unique_ptr<KXlsbFormulaEncoder> formulaEncoder_;
  std::unique_ptr<KExternBookExporter> externBooks_;
  std::unique_ptr<SavedLinks> links_;
  std::unique_ptr<KNameTable> names_;
};

}  // namespace xlsb
