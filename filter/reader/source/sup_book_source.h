#pragma once

#include "filter/core/read_file_hlp.h"
#include "filter/reader/source/book_scans.h"
#include "sdk/package.h"
#include "sdk/sup_book_source.h"

namespace xlsb {

/// Serves the values and names of an .xlsb file that the host has not opened.
class KXlsbSupBookSrc : public Implements<ISupBookSrc> {
 public:
  HRESULT Init(const SupBookSrcParameters& parameters) override;
  HRESULT Load() override;
  HRESULT ReadSheetRanges(const SheetRangesRequest& request) override;
  HRESULT GetNameFormula(i32 index, i32 scope, WStrView text, Token& value) override;
  const WStr& GetSourceText() const override { return password_; }
  bool GetOpenStatus() const override { return dialogFailed_; }
  bool GetRightsMatch() const override { return rightsMatch_; }

 private:
  void OpenPackage();
  void ScanPackage();
  void Abandon(HRESULT cause);
  bool HasSheet(i32 index) const { return index >= 0 && index < std::ssize(book_.sheetNames); }
  Token FindName(i32 scope, WStrView text) const;

  SupBookSrcParameters parameters_;
  WStr password_;
  bool dialogFailed_ = false;
  bool rightsMatch_ = false;
  // Before the document, which reads its file.
  xlsx_tools::ReadFileHlp opener_;
  std::unique_ptr<SpreadsheetDocument> document_;
  std::vector<WStr> sharedStrings_;
  ScannedWorkbook book_;
};

}  // namespace xlsb
