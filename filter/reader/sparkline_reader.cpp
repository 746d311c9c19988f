#include "filter/reader/sparkline_reader.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/sparkline_layout.h"
#include "filter/core/import_context.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using namespace sparkline_group;

constexpr u32 kNeverInHeader = frt_header::kHasRefs.Mask() | frt_header::kHasRelationshipId.Mask();
constexpr u32 kNeverInGroupHeader = kNeverInHeader | frt_header::kHasSqrefs.Mask();

SparklineScaling ScalingOf(const BoundFields& bound, u32 flags) {
  if (bound.group.In(flags)) return SparklineScaling::Group;
  return bound.individual.In(flags) ? SparklineScaling::Individual : SparklineScaling::Manual;
}

SparklineGroup ReadGroupSettings(FieldCursor fields) {
  SparklineGroup group;
  const auto flags = fields.U16();
  DecodeFlags(flags, kFlags, group);
  group.emptyCells =
      kEmptyCellModes.Forward(kEmptyCells.In(flags)).value_or(SparklineEmptyCells::Gap);
  for (const auto& [flag, points] : kPointFlags) (group.*points).shown = flag.In(flags);

  for (auto* color : ColorsOf(group)) *color = DecodeBrtColor(fields);
  for (const auto& row : kBounds) group.*row.bound = {ScalingOf(row, flags), fields.F64()};
  group.lineWeight = fields.F64();
  group.type = kTypes.Forward(fields.U32()).value_or(SparklineType::Column);
  return group;
}

/// The word in front of the header's one formula, where it is not the usual one.
std::optional<u32> UnusualFormulaFlags(const FrtHeader& header) {
  if (header.formulaFlags.size() != 1 || header.formulaFlags.front() == frt_header::kFormulaFlags) {
    return std::nullopt;
  }
  return header.formulaFlags.front();
}

}  // namespace

bool KSparklineReader::Offer() {
  using Self = KSparklineReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginSparklineGroups, &Self::OnBrtBeginSparklineGroups},
      {BrtBeginSparklineGroup, &Self::OnBrtBeginSparklineGroup},
      {BrtSparkline, &Self::OnBrtSparkline},
      {BrtEndSparklineGroup, &Self::OnBrtEndSparklineGroup},
      {BrtEndSparklineGroups, &Self::OnBrtEndSparklineGroups},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

void KSparklineReader::OnBrtBeginSparklineGroup(FieldCursor fields) {
  source_.context.ThrowIfCancelled();
  auto header = ReadFrtHeader(fields);
  if (!inBlock_ || !header || (header->flags & kNeverInGroupHeader) != 0) return;
  HandOverGroup();
  group_ = ReadGroupSettings(fields);
  group_->dateRange = ReadFrtFormulaAt(*header);
  group_->headerFlagsAsRead = header->flags;
  group_->formulaFlagsAsRead = UnusualFormulaFlags(*header);
}

void KSparklineReader::OnBrtSparkline(FieldCursor fields) {
  source_.context.ThrowIfCancelled();
  auto header = ReadFrtHeader(fields);
  if (!group_ || !header || (header->flags & kNeverInHeader) != 0) return;
  if (header->ranges.size() != 1) return;
  group_->sparklines.push_back({header->ranges.front().TopLeft(), ReadFrtFormulaAt(*header),
                                header->flags, header->rangeFlags, UnusualFormulaFlags(*header)});
}

void KSparklineReader::OnBrtEndSparklineGroups(FieldCursor) {
  HandOverGroup();
  inBlock_ = false;
}

TokenVector KSparklineReader::ReadFrtFormulaAt(FrtHeader& header) {
  if (header.formulas.size() != 1) return {};
  auto& formula = decoder_.DecodeFrtParsedFormula(header.formulas.front(), source_.sheet.Index(),
                                                  FormulaSource::Sparkline);
  return std::move(formula.tokens);
}

void KSparklineReader::HandOverGroup() {
  if (group_) source_.sheet.Get<ISparklineGroups>().Add(std::move(*group_));
  group_.reset();
}

}  // namespace xlsb
