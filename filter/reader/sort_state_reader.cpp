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

void ReadSortKey(FieldCursor& fields, SortOn sortOn, const KImportedStyles& styles,
                 SortCondition& condition) {
  if (sortOn == SortOn::Icon) {
    condition.key = ReadIcon(fields);
    return;
  }
  const auto formatIndex = fields.U32();
  condition.unusedIconAsRead = fields.U32();
  const auto* format = styles.FindDxf(formatIndex);
  switch (sortOn) {
    case SortOn::CellColor: condition.key = format ? format->fill : XlsbFill(); break;
    case SortOn::FontColor:
      condition.key = format ? format->font.color : XlsbColor::Automatic();
      break;
    default: condition.unusedFormatAsRead = formatIndex;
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
  ReadSortKey(fields, kSortOn.In<SortOn>(flags), styles_, condition);
  condition.customList = fields.ReadXLNullableWideString();
}

}  // namespace xlsb
