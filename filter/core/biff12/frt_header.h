// The header of a future record, which holds the record's ranges and formulas.
#pragma once

#include <optional>

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/future_records.h"
#include "sdk/token.h"

namespace xlsb {

struct FrtHeader {
  /// See frt_header.
  u32 flags = 0;

  /// Of all its range lists, without those that are not valid.
  RangeList ranges;
  /// Those of its first range list, which say how the ranges follow the edits of others.
  std::optional<u32> rangeFlags;

  /// Each is ready for DecodeFrtParsedFormula, and lasts as long as the record.
  std::vector<FieldCursor> formulas;
  /// The word in front of each.
  std::vector<u32> formulaFlags;

  WStr relationshipId;
};

/// Leaves `fields` behind the header. None when the header does not fit in the record.
std::optional<FrtHeader> ReadFrtHeader(FieldCursor& fields);

/// Begins a record's body. The header has a range list and formulas when there are any, and the
/// bits of `flagsAsRead` that say nothing of them. The range list has the flags `rangeFlagsAsRead`,
/// or those of ranges that follow the cells they cover. A formula's word is the one of
/// `formulaFlagsAsRead` in its place, or the usual one beyond them.
void WriteFrtHeader(KXlsbRecordWriter& out, std::span<const CellRange> ranges,
                    std::span<const XlsbFormulaBuffer> formulas = {},
                    std::optional<u32> flagsAsRead = std::nullopt,
                    std::optional<u32> rangeFlagsAsRead = std::nullopt,
                    std::span<const u32> formulaFlagsAsRead = {});

/// The relationship id of a header that holds nothing else; none for any other header.
std::optional<WStr> ReadRelationshipHeader(FieldCursor& fields);

/// Begins a record with such a header.
KXlsbRecordWriter& BeginRelationshipRecord(KXlsbRecordWriter& out, RecordType type, WStrView id);

/// Whether a validation's or a conditional format's formula names a sheet, which only their future
/// records allow. A reference to cells that are gone is legal in the standard records too.
bool NeedsFutureRecord(TokenSpan formula);

}  // namespace xlsb
