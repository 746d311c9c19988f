/*
 * Converts pivot areas between XlsbPivotArea and their nested records: a rule, its references and
 * the items of each reference. Reading goes through NextIf, so an absent begin or end record is
 * passed over instead of failing. Writing follows the same nesting and closes each level. Both
 * directions share the bit layouts below, and the flags as they were read stay with the area and
 * its references, so that bits without a member here can return to the file.
 */
#include "filter/pivot/pivot_area.h"

#include <tuple>

#include "filter/core/biff12/counted_list.h"
#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/record_reader.h"
#include "filter/core/biff12/record_writer.h"

namespace xlsb {
namespace {

constexpr Flag kAutomaticSubtotal{0};
// These positions count within the subtotal bits, not within the record: 0b101 is the automatic
// subtotal with summaries 0b10.
constexpr BitField kSubtotalSummaries{1, kPivotSubtotalCount};

// BrtBeginPRule
constexpr BitField kType{0, 8};
constexpr Flag kDataOnly{8};
constexpr Flag kLabelOnly{9};
constexpr Flag kHasOffset{14};
constexpr BitField kAxis{16, 4};
constexpr BitField kFieldPosition{20, 8};

constexpr FlagMember<XlsbPivotArea> kRuleFlags[] = {
    {Flag{10}, &XlsbPivotArea::grandRow},
    {Flag{11}, &XlsbPivotArea::grandColumn},
    {Flag{12}, &XlsbPivotArea::cacheIndexes},
    {Flag{13}, &XlsbPivotArea::outline},
    {Flag{15}, &XlsbPivotArea::collapsedLevelsAreSubtotals},
};

// A flag added to kRuleFlags is covered by MaskOf, but a new constant outside that table must be
// named here, or the bit from the file would be kept beside the new one.
constexpr u32 kOwnedRuleFlags = kType.Mask() | kDataOnly.Mask() | kLabelOnly.Mask() |
                                kHasOffset.Mask() | kAxis.Mask() | kFieldPosition.Mask() |
                                MaskOf(kRuleFlags);

constexpr auto kTypes = MakeMapping<u32, PivotAreaType>({
    {0, PivotAreaType::None},
    {1, PivotAreaType::Normal},
    {2, PivotAreaType::Data},
    {3, PivotAreaType::All},
    {4, PivotAreaType::Origin},
    {5, PivotAreaType::Button},
    {6, PivotAreaType::TopRight},
});

constexpr i32 kLastOffset = 255;

// BrtBeginPRFilter: a word of flags and a byte, kept as one.
constexpr BitField kFilterFlags{0, 16};
// The byte sits above the 16-bit word, so its lowest bit is bit 16 of the joined value, which is
// kSelected.
constexpr BitField kFilterSelection{16, 8};
constexpr Flag kWithItems{0};
// The bits of DecodeSubtotals moved up by one, past kWithItems: a word of 0b1010 holds the
// subtotal bits 0b101.
constexpr BitField kSubtotals{1, 12};
constexpr Flag kSelected{16};
constexpr u32 kOwnedFilterFlags = kSubtotals.Mask() | kSelected.Mask();

PivotAreaContent ContentOf(u32 flags) {
  // With both bits set the labels win, and a save then writes kLabelOnly alone.
  if (kLabelOnly.In(flags)) return PivotAreaContent::Labels;
  return kDataOnly.In(flags) ? PivotAreaContent::Data : PivotAreaContent::LabelsAndData;
}

XlsbPivotArea DecodeRule(FieldCursor fields) {
  XlsbPivotArea area;
  area.field = fields.I32();
  const auto flags = fields.U32();
  // Types from 7 to 255 have no entry, so the default of XlsbPivotArea stays.
  area.type = kTypes.Forward(kType.In(flags)).value_or(area.type);
  area.content = ContentOf(flags);
  // Only single axes have an entry: the bits 0b0011, rows with columns, leave the default.
  area.axis = kAxisBits.Forward(kAxis.In(flags)).value_or(area.axis);
  area.fieldPosition = kFieldPosition.In(flags);
  DecodeFlags(flags, kRuleFlags, area);
  area.flagsAsRead = flags;
  // The range is in the record only when its flag is set, and it comes after the flags.
  if (kHasOffset.In(flags)) area.offset = fields.Rfx();
  return area;
}

XlsbPivotAreaReference DecodePivotAreaReference(FieldCursor fields) {
  XlsbPivotAreaReference reference;
  reference.field = fields.I32();
  fields.Skip(sizeof(u32));  // The count of items.
  const auto flags = kFilterFlags.With(fields.U16()) | kFilterSelection.With(fields.U8());
  reference.subtotals = DecodeSubtotals(kSubtotals.In(flags));
  reference.selected = kSelected.In(flags);
  reference.flagsAsRead = flags;
  return reference;
}

void WriteRule(KXlsbRecordWriter& out, const XlsbPivotArea& area) {
  // Normalized before the flags are built, because kHasOffset and the range that follows must
  // agree. An offset that cannot be stored loses both.
  const auto offset = NormalizeSmallRange(area.offset);
  out.BeginRecord(BrtBeginPRule)
      .I32(area.field)
      .U32(KeepUnowned(area.flagsAsRead, kOwnedRuleFlags,
                       kType.With(kTypes.Backward(area.type).value_or(0)) |
                           kDataOnly.If(area.content == PivotAreaContent::Data) |
                           kLabelOnly.If(area.content == PivotAreaContent::Labels) |
                           kHasOffset.If(offset.has_value()) | kAxis.With(AxisBit(area.axis)) |
                           kFieldPosition.With(area.fieldPosition) |
                           EncodeFlags(area, kRuleFlags)));
  if (offset) out.Rfx(*offset);
  out.EndRecord();
}

void WriteReference(KXlsbRecordWriter& out, const XlsbPivotAreaReference& reference) {
  // Built as one value and then split again into the word and the byte that the record holds.
  const auto flags =
      KeepUnowned(reference.flagsAsRead, kOwnedFilterFlags,
                  kWithItems.Mask() | kSubtotals.With(EncodeSubtotals(reference.subtotals)) |
                      kSelected.If(reference.selected));
  out.BeginRecord(BrtBeginPRFilter)
      .I32(reference.field)
      .U32(reference.items.size())
      .U16(kFilterFlags.In(flags))
      .U8(kFilterSelection.In(flags))
      .EndRecord();
  for (const auto item : reference.items) {
    out.BeginRecord(BrtBeginPRFItem).U32(item).EndRecord();
    out.WriteEmptyRecord(BrtEndPRFItem);
  }
  out.WriteEmptyRecord(BrtEndPRFilter);
}

}  // namespace

PivotSubtotals DecodeSubtotals(u32 bits) {
  return {kAutomaticSubtotal.In(bits), kSubtotalSummaries.In(bits)};
}

u32 EncodeSubtotals(const PivotSubtotals& subtotals) {
  return kAutomaticSubtotal.If(subtotals.automatic) |
         kSubtotalSummaries.With(subtotals.summaries.to_ulong());
}

XlsbPivotArea ReadPivotArea(KXlsbRecordReader& records) {
  // Nothing is taken when no rule follows, so the caller goes on at the same record.
  if (!records.NextIf(BrtBeginPRule)) return {};
  auto area = DecodeRule(records.Fields());
  records.NextIf(BrtBeginPRFilters);
  while (records.NextIf(BrtBeginPRFilter)) {
    auto& reference = area.references.emplace_back(DecodePivotAreaReference(records.Fields()));
    // The item records themselves end this loop, so a wrong count in BrtBeginPRFilter does no harm
    // to the reading of items.
    while (records.NextIf(BrtBeginPRFItem)) {
      reference.items.push_back(records.Fields().U32());
      records.NextIf(BrtEndPRFItem);
    }
    records.NextIf(BrtEndPRFilter);
  }
  // So that the rule of another area can follow.
  records.NextIf(BrtEndPRFilters);
  records.NextIf(BrtEndPRule);
  return area;
}

// Peeking leaves the begin record for ReadPivotArea, which takes it, so each round moves forward.
std::vector<XlsbPivotArea> ReadPivotAreas(KXlsbRecordReader& records) {
  std::vector<XlsbPivotArea> areas;
  while (records.PeekType() == BrtBeginPRule) areas.push_back(ReadPivotArea(records));
  return areas;
}

void WritePivotArea(KXlsbRecordWriter& out, const XlsbPivotArea& area) {
  WriteRule(out, area);
  WriteCountedList(out, BrtBeginPRFilters, BrtEndPRFilters, area.references,
                   [&](const auto& reference) { WriteReference(out, reference); });
  out.WriteEmptyRecord(BrtEndPRule);
}

std::optional<CellRange> NormalizeSmallRange(const CellRange& offset) {
  // Only the starts are tested: a first row of 255 is accepted and one of 256 gives none.
  if (offset.firstRow > kLastOffset || offset.firstColumn > kLastOffset) return std::nullopt;
  const bool allRows = offset.firstRow < 0 || offset.lastRow < 0;
  const bool allColumns = offset.firstColumn < 0 || offset.lastColumn < 0;
  if (allRows && allColumns) return std::nullopt;

  // Starts as all rows and all columns, and the limited direction is then filled in. Rows 5 to 2
  // with column -1 give rows 2 to 5 and columns 255 to 255.
  CellRange range{kLastOffset, kLastOffset, kLastOffset, kLastOffset};
  if (!allRows) {
    std::tie(range.firstRow, range.lastRow) = std::minmax(offset.firstRow, offset.lastRow);
  }
  if (!allColumns) {
    std::tie(range.firstColumn, range.lastColumn) =
        std::minmax(offset.firstColumn, offset.lastColumn);
  }
  return range;
}

}  // namespace xlsb
