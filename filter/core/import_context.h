#pragma once

#include <memory>

#include "platform/types.h"

class IBook;
class IBreakIO;
class IKFilterEventNotify;
class IProgressCallback;
struct Relationship;

namespace xlsb {

class KImportedPivots;
class KImportedStyles;
class KImportedTables;
class KReferenceResolver;
class KRichValueTable;
class KSstChunkTable;
class KUserBookViews;
class KXlsxDrawingHelper;
struct BookLocation;
struct CellMetadata;
struct ImportedLinks;

struct ScreenDpi {
  u32 x = 96;
  u32 y = 96;
};

/// The state of one open request: the host's objects, and the tables that one part fills and later
/// parts read. Every reader borrows it, and one thread at a time uses it.
class KXlsbImportContext {
 public:
  /// The host's objects are borrowed. Without `notify` the user is asked nothing; without `breakIo`
  /// there is no progress and no cancel.
  explicit KXlsbImportContext(IBook& book, WStrView filePath = {},
                              IKFilterEventNotify* notify = nullptr, IBreakIO* breakIo = nullptr,
                              ScreenDpi dpi = {});
  ~KXlsbImportContext();

  IBook& Book() const { return book_; }
  IKFilterEventNotify* Notify() const { return notify_; }
  IBreakIO* BreakIO() const { return breakIo_; }
  ScreenDpi Dpi() const { return dpi_; }

  /// The file that the paths of linked workbooks are relative to.
  const WStr& FilePath() const { return filePath_; }

  /// Where a relationship to another workbook leads.
  BookLocation ResolveBookPath(const Relationship& relationship) const;

  /// The name as the host repairs it.
  WStr ValidateSheetName(WStrView name) const;

  /// Null when the request reports no progress.
  IProgressCallback* GetProgressCallback() const { return progress_.get(); }

  /// Throws kCancelled when the user has cancelled the request.
  void ThrowIfCancelled() const;

  /// The index of the sheet being read.
  i32 CurrentSheet() const { return currentSheet_; }
  void SetCurrentSheet(i32 index) { currentSheet_ = index; }

  KImportedStyles& Styles() const { return *styles_; }
  KReferenceResolver& References() const { return *references_; }
  KSstChunkTable& SharedStrings() const { return *sharedStrings_; }
  KRichValueTable& RichValues() const { return *richValues_; }
  CellMetadata& Metadata() const { return *metadata_; }
  ImportedLinks& Links() const { return *links_; }
  KImportedTables& Tables() const { return *tables_; }
  KUserBookViews& UserBookViews() const { return *userBookViews_; }
  KImportedPivots& Pivots() const { return *pivots_; }
  KXlsxDrawingHelper& DrawingHelper() const { return *drawingHelper_; }

  /// After a cancelled request, tells the host that the sheets are incomplete.
  void PostImportSheetPass();

 private:
  IBook& book_;
  WStr filePath_;
  IKFilterEventNotify* notify_;
  IBreakIO* breakIo_;
  ScreenDpi dpi_;
  i32 currentSheet_ = 0;
  std::unique_ptr<IProgressCallback> progress_;
  std::unique_ptr<KImportedStyles> styles_;
  std::unique_ptr<KReferenceResolver> references_;
  std::unique_ptr<KSstChunkTable> sharedStrings_;
  std::unique_ptr<KRichValueTable> richValues_;
  std::unique_ptr<CellMetadata> metadata_;
  std::unique_ptr<ImportedLinks> links_;
  std::unique_ptr<KImportedTables> tables_;
  std::unique_ptr<KUserBookViews> userBookViews_;
  std::unique_ptr<KImportedPivots> pivots_;
  std::unique_ptr<KXlsxDrawingHelper> drawingHelper_;
};

}  // namespace xlsb
