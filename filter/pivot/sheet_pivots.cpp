/*
 * Carries pivot selections and slicer references between a sheet's records and the book model.
 * While the sheet is read, Offer sends records to handlers: slicer parts are read at once, but
 * selections are queued, since they name a table part that has no table index yet. ReadPivotTables
 * then reads those parts and resolves the queue. WritePivotSelection does the reverse for one
 * pane, and relies on the relationship ids stored when the table parts were written.
 */
#include "filter/pivot/sheet_pivots.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/pivot/pivot_area.h"
#include "filter/pivot/pivot_table_reader.h"
#include "filter/pivot/saved_pivots.h"
#include "filter/pivot/slicer_reader.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

// BrtBeginSxSelect
constexpr size_t kSelectionSize = 40;
constexpr Flag kWithData{2};
constexpr Flag kExtendable{3};
constexpr FlagMember<PivotSelection> kSelectionFlags[] = {
    {Flag{0}, &PivotSelection::withHeader},
    {Flag{1}, &PivotSelection::withLabels},
};

// Bits 0 and 1, so the mask is 3. Bits 2 and 3 have no member in PivotSelection.
constexpr u32 kOwnedSelectionFlags = MaskOf(kSelectionFlags);

}  // namespace

bool KSheetPivotReader::Offer() {
  static constexpr auto kHandlers = MakeHandlerMap<KSheetPivotReader>({
      {BrtBeginSxSelect, &KSheetPivotReader::OnBrtBeginSxSelect},
      {BrtBeginSlicerEx, &KSheetPivotReader::OnBrtBeginSlicerEx},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

void KSheetPivotReader::OnBrtBeginSxSelect(FieldCursor fields) {
  if (fields.Left() < kSelectionSize) return;
  auto& [tablePart, selection] = selections_.emplace_back();
  fields.Skip(sizeof(u32));  // The pane; all panes have the same selection.
  const auto flags = fields.U8();
  DecodeFlags(flags, kSelectionFlags, selection);
  // The whole byte is kept so that WritePivotSelection can hand back the bits no member holds.
  selection.flagsAsRead = flags;
  // An axis byte that the mapping does not know becomes None instead of rejecting the selection.
  selection.axis = kAxisBits.Forward(fields.U8()).value_or(PivotAxis::None);
  for (auto& byte : selection.clickedLinesAsRead) byte = fields.U8();
  selection.activeCell = {fields.I32(), fields.I32()};
  selection.previousCell = {fields.I32(), fields.I32()};
  selection.clickCount = fields.U16();
  tablePart = source_.part.GetPivotTablePart(fields.ReadXLWideString());
  // The area is in the records that follow, so it is read from the sheet's record stream and not
  // from these fields.
  selection.area = ReadPivotArea(source_.records);
}

void KSheetPivotReader::OnBrtBeginSlicerEx(FieldCursor fields) {
  const auto id = ReadRelationshipHeader(fields);
  auto* part = id ? source_.part.GetSlicerPart(*id) : nullptr;
  if (part) ReadSlicerPart(source_.context, *part, source_.sheet);
}

void KSheetPivotReader::ReadPivotTables() {
  std::unordered_map<const OpenXmlPart*, u32> tables;
  for (auto* part : source_.part.GetPivotTableParts()) {
    KPivotTablePartHandler handler(source_.context, source_.sheet);
    // A part that gives no index gets no entry, which drops the selections that point to it below.
    if (const auto index = handler.Read(*part->GetStream())) tables[part] = *index;
  }
  for (auto& [tablePart, selection] : selections_) {
    const auto table = tables.find(tablePart);
    if (table == tables.end()) continue;
    selection.table = table->second;
    source_.sheet.Get<IPivotTables>().SetSelection(std::move(selection));
  }
}

void WritePivotSelection(const SheetTarget& target, u32 pane) {
  const auto& tables = target.sheet.Get<IPivotTables>();
  const auto& selection = tables.Selection();
  if (!selection) return;
  // The map is keyed by address, so the table must be the same object as when its part was
  // written. A table without an entry makes at() throw.
  const auto& id = target.env.Pivots().tableRelationshipIds.at(&tables.All()[selection->table]);
  target.out.BeginRecord(BrtBeginSxSelect)
      .U32(pane)
      .U8(KeepUnowned(
          selection->flagsAsRead, kOwnedSelectionFlags,
          EncodeFlags(*selection, kSelectionFlags) | kWithData.Mask() | kExtendable.Mask()))
      .U8(AxisBit(selection->axis))
      .Write(selection->clickedLinesAsRead)
      .I32(selection->activeCell.row)
      .I32(selection->activeCell.column)
      .I32(selection->previousCell.row)
      .I32(selection->previousCell.column)
      .U16(selection->clickCount)
      .WriteXLNullableWideString(id)
      .EndRecord();
  // The area must stand between the begin and end records, where OnBrtBeginSxSelect reads it.
  WritePivotArea(target.out, selection->area);
  target.out.WriteEmptyRecord(BrtEndSxSelect);
}

}  // namespace xlsb
