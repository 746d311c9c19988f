#include "filter/reader/source/sheet_scan.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/core/biff12/rk_number.h"
#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/reader/rich_string.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

WStr ReadCellText(FieldCursor& fields) {
  auto text = fields.ReadWholeXLWideString();
  if (text.size() > kMaxCellTextLength) text.resize(kMaxCellTextLength);
  return text;
}

/// It has no column, and follows the cell before it.
bool IsShortCell(RecordType type) { return type >= BrtShortBlank && type <= BrtShortIsst; }

bool IsCell(RecordType type) {
  return (type >= BrtCellBlank && type <= BrtShortIsst) || type == BrtCellRString;
}

}  // namespace

WStr ReadPlainText(FieldCursor& fields) {
  fields.Skip(sizeof(u8));  // Whether runs follow.
  return ReadCellText(fields);
}

KSheetScan::KSheetScan(const SheetRangesRequest& request, std::span<const WStr> sharedStrings,
                       ISupBookDefinitions& host)
    : request_(request), sharedStrings_(sharedStrings), host_(host) {
  for (const auto& range : request.ranges) {
    const auto first = std::max(range.firstRow, 0);
    const auto end = std::min(range.lastRow, kLastRow) + 1;
    if (first >= end) continue;
    if (end > std::ssize(wanted_)) wanted_.resize(end);
    std::fill(wanted_.begin() + first, wanted_.begin() + end, true);
  }
}

void KSheetScan::Read(IStream& sheet) {
  KXlsbRecordReader records;
  records.Attach(sheet);
  while (records.Next()) {
    const auto type = records.Type();
    if (type == BrtEndSheetData || type == BrtEndSheet) return HandOverPendingRow();
    if (type == BrtRowHdr && !OnBrtRowHdr(records.Fields())) return;
    if (IsCell(type) && pendingRow_ && wanted_[*pendingRow_]) OnCell(type, records.Fields());
  }
  // The rows that are cut off would pass for empty ones.
  Throw(kDamagedPart);
}

void KSheetScan::Finish() {
  if (request_.onSheetRead) request_.onSheetRead(request_.sheet, lastHandedOver_);
  StoreEmptyRowsThrough(static_cast<i32>(wanted_.size()) - 1);
}

bool KSheetScan::OnBrtRowHdr(FieldCursor fields) {
  HandOverPendingRow();
  const auto row = fields.I32();
  if (!CellAddress{.row = row}.IsOnGrid()) return true;
  if (row >= std::ssize(wanted_)) return false;
  pendingRow_ = row;
  return true;
}

void KSheetScan::OnCell(RecordType type, FieldCursor fields) {
  if (IsShortCell(type) && !lastColumn_) return;
  const auto column = IsShortCell(type) ? *lastColumn_ + 1 : fields.I32();
  if (!CellAddress{.column = column}.IsOnGrid()) return;
  lastColumn_ = column;
  const auto style = cell_record::kXfIndex.In(fields.U32());
  auto value = ReadValue(type, fields);
  if (value && !fields.Overran()) cells_.push_back({column, std::move(*value), style});
}

std::optional<Scalar> KSheetScan::ReadValue(RecordType type, FieldCursor& fields) const {
  switch (type) {
    case BrtCellRk:
    case BrtShortRk: return DecodeRkNumber(fields.U32());
    case BrtCellReal:
    case BrtShortReal:
    case BrtFmlaNum: return fields.F64();
    case BrtCellBool:
    case BrtShortBool:
    case BrtFmlaBool: return fields.U8() != 0;
    case BrtCellError:
    case BrtShortError:
    case BrtFmlaError: return MapBiffErrorToHostError(fields.U8());
    case BrtCellSt:
    case BrtShortSt:
    case BrtFmlaString: return ReadCellText(fields);
    case BrtCellRString: return ReadPlainText(fields);
    case BrtCellIsst:
    case BrtShortIsst: {
      const auto index = fields.U32();
      if (index >= sharedStrings_.size()) return std::nullopt;
      return sharedStrings_[index];
    }
    default: return Scalar();
  }
}

void KSheetScan::HandOverPendingRow() {
  if (!pendingRow_) return;
  const auto row = *std::exchange(pendingRow_, std::nullopt);
  StoreEmptyRowsThrough(row - 1);
  if (wanted_[row]) host_.StoreRow(request_.sheet, row, cells_, request_.rowMode);
  lastHandedOver_ = std::max(lastHandedOver_, row);
  lastColumn_.reset();
  cells_.clear();
}

void KSheetScan::StoreEmptyRowsThrough(i32 lastRow) {
  if (lastRow > lastHandedOver_) host_.StoreEmptyRows(request_.sheet, lastHandedOver_ + 1, lastRow);
}

}  // namespace xlsb
