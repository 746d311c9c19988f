#pragma once

#include "filter/writer/writer_env.h"
#include "platform/stream.h"

namespace xlsb {

/// The body of a save request: writes a book as a package at a path. It serves one save.
class KXlsbWriter {
 public:
  /// The book and `breakIo`, which is null in a synchronous save, are borrowed.
  KXlsbWriter(SavePaths paths, IBook& book, IBreakIO* breakIo, bool intoStorage = false);
  virtual ~KXlsbWriter();

  /// S_OK only when the whole package has reached its target, which a failure leaves untouched.
  [[nodiscard]] HRESULT Save() noexcept;

 private:
  virtual std::unique_ptr<SpreadsheetDocument> CreateDocument();

  void WriteWorkbook();
  void WritePartsAheadOfSheets();
  void WriteDataSources();
  void WriteSheetsAndLinks();
  void WriteWorkbookTables();
  void WriteCellExtras();
  void WriteCustomizations();
  void NextStage();

  KXlsbWriterEnv env_;
};

/// Writes the package to a stream; the target of `paths` is not used.
class KXlsbStreamWriter final : public KXlsbWriter {
 public:
  KXlsbStreamWriter(SavePaths paths, IBook& book, IBreakIO* breakIo, IStream& target,
                    bool intoStorage = false);

 private:
  std::unique_ptr<SpreadsheetDocument> CreateDocument() override;

  ComPtr<IStream> target_;
};

}  // namespace xlsb
