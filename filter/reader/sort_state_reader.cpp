#include "filter/reader/sort_state_reader.h"

#include "filter/core/biff12/auto_filter_layout.h"
#include "filter/core/biff12/block_reader.h"
#include "filter/core/biff12/icon_layout.h"
#include "filter/core/biff12/ranges.h"
#include "filter/core/imported_styles.h"

namespace xlsb {
namespace {

using namespace sort_layout;

std::optional<CellRange> ReadSortRange(FieldCursor& fields) {
  const auto rfx = fields.Rfx();
  return CoversNoRows(rfx) ? rfx : XlsbRfxToHostRange(rfx);
}

std::optional<SortState> DecodeSortState(FieldCursor fields) {
  if (fields.Left() < kStateSize) return std::nullopt;
  const auto flags = fields.U16();
  const auto range = ReadSortRange(fields);
  if (!range) return std::nullopt;
  SortState sort;
  sort.range = *range;
  sort.byColumns = kByColumns.In(flags);
  sort.caseSensitive = kCaseSensitive.In(flags);
  sort.alternativeMethod = kAlternativeMethod.In(flags);
  sort.flagsAsRead = flags;
  return sort;
}

SortKey ReadSortKey(FieldCursor& fields, SortOn sortOn, const KImportedStyles& styles) {
  if (sortOn == SortOn::Icon) return ReadIcon(fields);
  const auto* format = styles.FindDxf(fields.U32());
  fields.Skip(sizeof(u32));  // an icon's index
  switch (sortOn) {
    case SortOn::CellColor: return format ? format->fill : XlsbFill();
    case SortOn::FontColor: return format ? format->font.color : XlsbColor::Automatic();
    default: return {};
  }
}

}  // namespace

std::optional<SortState> KXlsbSortStateReader::Read() {
  static constexpr auto kHandlers = MakeHandlerMap<KXlsbSortStateReader>({
      {BrtBeginSortCond, &KXlsbSortStateReader::ReadSortCondition},
      {BrtBeginSortCond14, &KXlsbSortStateReader::ReadSortCondition},
      {BrtEndSortCond, &KXlsbSortStateReader::OnEndSortCondition},
      {BrtEndSortCond14, &KXlsbSortStateReader::OnEndSortCondition},
  });
  sort_ = DecodeSortState(records_.Fields());
  KBlockReader(records_).ReadThrough(BrtEndSortState, kHandlers, *this);
  return std::move(sort_);
}

void KXlsbSortStateReader::ReadSortCondition(FieldCursor fields) {
  if (!sort_ || fields.Left() < kConditionSize) return;
  const auto flags = fields.U16();
  const auto range = ReadSortRange(fields);
  if (!range) return;
  auto& condition = sort_->conditions.emplace_back();
  condition.flagsAsRead = flags;
  condition.descending = kDescending.In(flags);
  condition.range = *range;
  condition.key = ReadSortKey(fields, kSortOn.In<SortOn>(flags), styles_);
  condition.customList = fields.ReadXLWideString();
}

}  // namespace xlsb
