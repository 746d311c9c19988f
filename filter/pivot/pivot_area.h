// The records of a pivot area, which stand in pivot tables, in pivot caches and in sheet views.
#pragma once

#include <optional>

#include "platform/mapping.h"
#include "sdk/pivot_types.h"

namespace xlsb {

class KXlsbRecordReader;
class KXlsbRecordWriter;

/// The axes as bits. A field can have Data beside one of the others.
inline constexpr auto kAxisBits = MakeMapping<u32, PivotAxis>({
    {0, PivotAxis::None},
    {1, PivotAxis::Rows},
    {2, PivotAxis::Columns},
    {4, PivotAxis::Page},
    {8, PivotAxis::Data},
});

inline u32 AxisBit(PivotAxis axis) { return kAxisBits.Backward(axis).value_or(0); }

/// Subtotals as bits: the automatic one, then one for each summary.
PivotSubtotals DecodeSubtotals(u32 bits);
u32 EncodeSubtotals(const PivotSubtotals& subtotals);

/// Takes the area that follows the current record; the default area when none does.
XlsbPivotArea ReadPivotArea(KXlsbRecordReader& records);

/// Takes the areas that follow the current record, one after another.
std::vector<XlsbPivotArea> ReadPivotAreas(KXlsbRecordReader& records);

void WritePivotArea(KXlsbRecordWriter& out, const XlsbPivotArea& area);

/// An area's offset as it is stored: in order, and with 255 for all rows or columns. None when it
/// limits nothing, or starts too far out to be stored.
std::optional<CellRange> NormalizeSmallRange(const CellRange& offset);

}  // namespace xlsb
