/*
 * Reads cells and names from a workbook through an ISupBookSrc, with this object as the sink for
 * what the source finds. The constructor runs Init and then Load, and the private overrides
 * collect sheet names, number formats and rows in members. Fetch first has the source read a range
 * and then answers from the collected rows, which stay for later calls.
 */
#include "host/application/linked_file.h"

#include <algorithm>

#include "host/application/application.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace host {

LinkedFile::LinkedFile(Application& application, WStrView path)
    : application_(application),
      source_(application.Filter().CreateObject<ISupBookSrc>(ISupBookSrc::kClassId)) {
  ThrowIfFailed(source_->Init(
      {.fileName = WStr(path), .withNumberFormats = true, .definitions = this, .passwords = this}));
  ThrowIfFailed(source_->Load());
  // OnSourceUnavailable can only record its cause, so a load whose calls succeed may still have
  // failed.
  ThrowIfFailed(failure_);
}

std::optional<i32> LinkedFile::FindSheet(WStrView name) const {
  const auto found =
      std::ranges::find_if(sheetNames_, [&](const WStr& own) { return EqualsNoCase(own, name); });
  if (found == sheetNames_.end()) return std::nullopt;
  return static_cast<i32>(found - sheetNames_.begin());
}

std::vector<LinkedCell> LinkedFile::Fetch(i32 sheet, const CellRange& range) {
  if (!range.IsValid()) Throw(E_INVALIDARG);
  ThrowIfFailed(source_->ReadSheetRanges({.sheet = sheet, .ranges = {range}}));
  std::vector<LinkedCell> cells;
  // Keys sort by sheet and then by row, so rows 3 to 5 of sheet 1 are the run from {1, 3} up to
  // and including {1, 5}.
  const auto end = rows_.upper_bound({sheet, range.lastRow});
  for (auto row = rows_.lower_bound({sheet, range.firstRow}); row != end; ++row) {
    for (const auto& cell : row->second) {
      const CellAddress address{row->first.second, cell.column};
      // Rows kept from earlier calls may hold cells in other columns, so each cell is checked
      // against the range.
      if (!range.Contains(address) || std::holds_alternative<std::monostate>(cell.value)) continue;
      const auto format = formats_.find(cell.style);
      cells.push_back({address, cell.value, format == formats_.end() ? WStr() : format->second});
    }
  }
  return cells;
}

Token LinkedFile::FetchName(i32 sheet, WStrView text) {
  Token value;
  ThrowIfFailed(source_->GetNameFormula(/*index=*/0, sheet, text, value));
  return value;
}

void LinkedFile::SetSheetNames(std::span<const WStr> names) {
  sheetNames_.assign(names.begin(), names.end());
}

void LinkedFile::StoreRow(i32 sheet, i32 row, std::span<const SourceCell> cells, u32 /*mode*/) {
  rows_[{sheet, row}].assign(cells.begin(), cells.end());
}

void LinkedFile::StoreEmptyRows(i32 sheet, i32 firstRow, i32 lastRow) {
  rows_.erase(rows_.lower_bound({sheet, firstRow}), rows_.upper_bound({sheet, lastRow}));
}

// As when a workbook is opened, the user has one try.
HRESULT LinkedFile::ShowPasswordDialog(WStrView fileName, IRepeatablePwdDlgVerifier& verifier) {
  VARIANT password;
  if (RequestPassword(fileName, password) != S_OK) return S_FALSE;
  const auto verdict = verifier.SetPassword(std::get<WStr>(password));
  // S_FALSE already means that no password was given, so a rejected one needs a failure code of
  // its own.
  return verdict == S_FALSE ? kWrongPassword : verdict;
}

HRESULT LinkedFile::RequestPassword(WStrView fileName, VARIANT& answer) {
  const auto password = application_.User().AskPassword(fileName, PasswordPurpose::Open);
  if (!password) return S_FALSE;
  answer = *password;
  return S_OK;
}

}  // namespace host
