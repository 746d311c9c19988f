/*
 * Writes the sparkline groups of a sheet as nested records in one future block: the settings of a
 * group, then its sparklines. Cells and formulas go into the header of a record, not its body, and
 * the formulas are encoded just before that header is written.
 */
#include "filter/writer/sheet/sparkline_writer.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/sparkline_layout.h"
#include "filter/formula/encoder.h"
#include "filter/writer/writer_env.h"
#include "sdk/styles.h"

namespace xlsb {
namespace {

using namespace sparkline_group;

bool HasSparklines(const SparklineGroup& group) { return !group.sparklines.empty(); }

/// The formulas of a record's header: one, or none for no tokens.
std::span<const XlsbFormulaBuffer> EncodeFormulas(const SheetTarget& target, TokenSpan tokens) {
  // The span refers to the encoder's result without a copy, so it is to be used up at once, as
  // both callers do.
  const auto& formula = target.env.FormulaEncoder().Encode(tokens, XlsbFormulaKind::Sparkline);
  if (formula.rgce.Written().empty()) return {};
  return {&formula, 1};
}

/// The word in front of the one formula as read, or none for the usual one.
std::span<const u32> FormulaFlagsOf(const std::optional<u32>& formulaFlagsAsRead) {
  // Points into the optional itself, so the group or sparkline must outlive the span.
  return formulaFlagsAsRead ? std::span<const u32>(&*formulaFlagsAsRead, 1)
                            : std::span<const u32>();
}

u32 FlagsOf(const SparklineGroup& group) {
  auto flags = EncodeFlags(group, kFlags) |
               kEmptyCells.With(kEmptyCellModes.Backward(group.emptyCells).value_or(0));
  for (const auto& [flag, points] : kPointFlags) flags |= flag.If((group.*points).shown);
  for (const auto& row : kBounds) {
    // Any other scaling leaves both bits clear. The manual value of the bound is written by
    // WriteGroupSettings in every case.
    const auto scaling = (group.*row.bound).scaling;
    flags |= row.individual.If(scaling == SparklineScaling::Individual) |
             row.group.If(scaling == SparklineScaling::Group);
  }
  return flags;
}

void WriteGroupSettings(const SheetTarget& target, const SparklineGroup& group) {
  auto& out = target.out;
  // A date range left in a group whose date axis is off is not written: empty tokens take its
  // place.
  WriteFrtHeader(out.BeginRecord(BrtBeginSparklineGroup), {},
                 EncodeFormulas(target, group.dateAxis ? group.dateRange : TokenSpan()),
                 group.headerFlagsAsRead, std::nullopt, FormulaFlagsOf(group.formulaFlagsAsRead));
  out.U16(FlagsOf(group));
  const auto& styles = target.env.Book().Get<IStyles>();
  // The order of ColorsOf and of kBounds is the order of the fields in the record.
  for (const auto* color : ColorsOf(group)) out.Write(EncodeColor(*color, styles));
  for (const auto& row : kBounds) out.F64((group.*row.bound).manualValue);
  out.F64(group.lineWeight).U32(kTypes.Backward(group.type).value_or(0)).EndRecord();
}

void WriteSparkline(const SheetTarget& target, const Sparkline& sparkline) {
  target.env.ThrowIfCancelled();
  const CellRange cell[] = {CellRange::Of(sparkline.cell)};
  WriteFrtHeader(target.out.BeginRecord(BrtSparkline), cell, EncodeFormulas(target, sparkline.data),
                 sparkline.headerFlagsAsRead, sparkline.rangeFlagsAsRead,
                 FormulaFlagsOf(sparkline.formulaFlagsAsRead));
  target.out.EndRecord();
}

void WriteSparklineGroup(const SheetTarget& target, const SparklineGroup& group) {
  WriteGroupSettings(target, group);
  target.out.WriteEmptyRecord(BrtBeginSparklines);
  for (const auto& sparkline : group.sparklines) WriteSparkline(target, sparkline);
  target.out.WriteEmptyRecord(BrtEndSparklines);
  target.out.WriteEmptyRecord(BrtEndSparklineGroup);
}

}  // namespace

void WriteSparklineGroups(const SheetTarget& target) {
  const auto groups = target.sheet.Get<ISparklineGroups>().All();
  // Checked before the block is opened, so that no empty block is left behind. Of groups with 3, 0
  // and 2 sparklines, the first and the last are written.
  if (std::ranges::none_of(groups, HasSparklines)) return;
  WriteFutureBlock(target.out, frt_product::kExcel2010, [&] {
    target.out.WriteEmptyRecord(BrtBeginSparklineGroups);
    for (const auto& group : groups) {
      if (HasSparklines(group)) WriteSparklineGroup(target, group);
    }
    target.out.WriteEmptyRecord(BrtEndSparklineGroups);
  });
}

}  // namespace xlsb
