#pragma once

#include "sdk/sup_book_source.h"

namespace host {

class Application;

struct LinkedCell {
  CellAddress address;
  Scalar value;
  /// Empty when the file does not define it.
  WStr numberFormat;
};

/// A workbook that is not opened: the filter reads from it only what is asked for, as for an
/// external reference. A failure is thrown.
class LinkedFile final : private ISupBookDefinitions, private IPasswordService {
 public:
  /// The application is borrowed. Its user is asked for the password of an encrypted file.
  LinkedFile(Application& application, WStrView path);

  const std::vector<WStr>& SheetNames() const { return sheetNames_; }

  /// Without regard to case.
  std::optional<i32> FindSheet(WStrView name) const;

  /// The cells that are not blank, row by row.
  std::vector<LinkedCell> Fetch(i32 sheet, const CellRange& range);

  /// What a name means on `sheet`: a constant, a reference or an error.
  Token FetchName(i32 sheet, WStrView text);

 private:
  using RowKey = std::pair<i32, i32>;

  void OnSourceUnavailable(HRESULT cause) override { failure_ = cause; }
  void SetSheetNames(std::span<const WStr> names) override;
  void SetNumberFormats(std::map<u32, WStr> formats) override { formats_ = std::move(formats); }
  void StoreRow(i32 sheet, i32 row, std::span<const SourceCell> cells, u32 mode) override;
  void StoreEmptyRows(i32 sheet, i32 firstRow, i32 lastRow) override;
  /// No formula refers to the file, so a name's value matters only to the caller of FetchName.
  void DefineName(i32 /*index*/, i32 /*scope*/, const Token& /*value*/) override {}

  HRESULT ShowPasswordDialog(WStrView fileName, IRepeatablePwdDlgVerifier& verifier) override;
  HRESULT RequestPassword(WStrView fileName, VARIANT& answer) override;
  std::optional<WStr> RightsText() override { return std::nullopt; }

  Application& application_;
  HRESULT failure_ = S_OK;
  std::vector<WStr> sheetNames_;
  std::map<u32, WStr> formats_;
  /// By sheet and row.
  std::map<RowKey, std::vector<SourceCell>> rows_;
  // Last, so that it is gone before what it writes to.
  ComPtr<ISupBookSrc> source_;
};

}  // namespace host
