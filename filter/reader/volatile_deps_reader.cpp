/*
 * Registers each cell named by a BrtVolRef record with the book's IRealTimeData service. Other
 * records are passed over, and a damaged part ends the walk quietly, with the cells found so far
 * already registered.
 */
#include "filter/reader/volatile_deps_reader.h"

#include "filter/core/import_context.h"
#include "sdk/real_time_data.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {

KVolatileDepsPartHandler::KVolatileDepsPartHandler(KXlsbImportContext& context)
    : context_(context), records_(context.GetProgressCallback()) {}

void KVolatileDepsPartHandler::Read(IStream& stream) {
  const auto result = ResultOf([&] {
    records_.Attach(stream);
    while (records_.Next()) {
      if (records_.Type() == BrtVolRef) OnBrtVolRef(records_.Fields());
    }
  });
  // The part only repeats what the cells' formulas say, so nothing is lost with it.
  if (result != kDamagedPart) ThrowIfFailed(result);
}

void KVolatileDepsPartHandler::OnBrtVolRef(FieldCursor fields) {
  auto& book = context_.Book();
  const CellAddress cell{fields.I32(), fields.I32()};
  const auto sheet = fields.I32();
  // The sheet must already be in the book: with three sheets, indexes 0 to 2 pass and 3 is
  // skipped.
  if (fields.Overran() || !cell.IsOnGrid() || sheet < 0 || sheet >= book.SheetCount()) return;
  book.Get<IRealTimeData>().AddVolatileCell({sheet, cell});
}

}  // namespace xlsb
