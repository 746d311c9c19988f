/*
 * Reads and writes the header that opens a future record: a flag word, then the parts that it
 * announces, in a fixed order. ReadFrtHeader tests for an overrun after the last part and then
 * gives nothing, so its helpers need not report one. Two functions handle the shorter header that
 * holds a relationship id alone, and NeedsFutureRecord searches a parsed formula for tokens that
 * name a sheet.
 */
#include "filter/core/biff12/frt_header.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/formula_buffer.h"

namespace xlsb {
namespace {

constexpr size_t kRefSize = 20;

/// The ranges follow their cells when rows and columns are inserted.
constexpr Flag kAdjustRanges{1};

/// Calls `readItem` as often as the next count says, or until the record runs out.
template <class ReadItem>
void ReadCounted(FieldCursor& fields, ReadItem readItem) {
  // The count comes from the file and may be as high as 0xFFFFFFFF; the overrun test ends the loop
  // once the fields run out.
  for (auto count = fields.U32(); count > 0 && !fields.Overran(); --count) readItem();
}

void SkipFrtRefs(FieldCursor& fields) {
  ReadCounted(fields, [&] { fields.Skip(fields.U32() * kRefSize); });
}

void ReadFrtSqrefs(FieldCursor& fields, FrtHeader& header) {
  ReadCounted(fields, [&] {
    const auto flags = fields.U32();
    // The header has one flag word for the ranges of all lists, so the first list's word is the
    // one kept.
    if (!header.rangeFlags) header.rangeFlags = flags;
    ReadCounted(fields, [&] {
      if (const auto range = fields.Rfx(); range.IsValid()) header.ranges.push_back(range);
    });
  });
}

void ReadFrtFormulas(FieldCursor& fields, FrtHeader& header) {
  ReadCounted(fields, [&] {
    header.formulaFlags.push_back(fields.U32());
    // Keeps the cursor as it stands before the two sizes, so that the formula can be parsed from
    // there; the sizes are then read here just to step over it.
    header.formulas.push_back(fields);
    const size_t tokensSize = fields.U32();
    const size_t extraSize = fields.U32();
    fields.Skip(tokensSize + extraSize);
  });
}

template <class Variant>
bool NamesSheet(const Variant& token) {
  if (const auto* name = std::get_if<NameToken>(&token)) return name->qualified && !name->isCall;
  const auto* ref = std::get_if<RefToken>(&token);
  return ref && ref->sheets && !ref->deleted;
}

}  // namespace

std::optional<FrtHeader> ReadFrtHeader(FieldCursor& fields) {
  using namespace frt_header;
  FrtHeader header;
  header.flags = fields.U32();
  if (kHasRefs.In(header.flags)) SkipFrtRefs(fields);
  if (kHasSqrefs.In(header.flags)) ReadFrtSqrefs(fields, header);
  if (kHasFormulas.In(header.flags)) ReadFrtFormulas(fields, header);
  if (kHasRelationshipId.In(header.flags)) header.relationshipId = fields.ReadLPWideString();
  if (fields.Overran()) return std::nullopt;
  return header;
}

void WriteFrtHeader(KXlsbRecordWriter& out, std::span<const CellRange> ranges,
                    std::span<const XlsbFormulaBuffer> formulas, std::optional<u32> flagsAsRead,
                    std::optional<u32> rangeFlagsAsRead, std::span<const u32> formulaFlagsAsRead) {
  using namespace frt_header;
  constexpr u32 kOneList = 1;
  out.U32(KeepUnowned(flagsAsRead, kOwned,
                      kHasSqrefs.If(!ranges.empty()) | kHasFormulas.If(!formulas.empty())));
  if (!ranges.empty()) {
    out.U32(kOneList).U32(rangeFlagsAsRead.value_or(kAdjustRanges.Mask())).Ranges(ranges);
  }
  if (!formulas.empty()) out.U32(formulas.size());
  for (size_t i = 0; i < formulas.size(); ++i) {
    // Flags pair with formulas by index, and a formula beyond the flags that were read gets
    // kFormulaFlags.
    out.WriteFormulaWithPrefix(
        formulas[i], i < formulaFlagsAsRead.size() ? formulaFlagsAsRead[i] : kFormulaFlags);
  }
}

std::optional<WStr> ReadRelationshipHeader(FieldCursor& fields) {
  using namespace frt_header;
  const auto flags = fields.U32();
  const bool hasMore = kHasRefs.In(flags) || kHasSqrefs.In(flags) || kHasFormulas.In(flags);
  // The id directly follows the flag word only when none of the other parts comes before it.
  if (hasMore || !kHasRelationshipId.In(flags)) return std::nullopt;
  return fields.ReadLPWideString();
}

KXlsbRecordWriter& BeginRelationshipRecord(KXlsbRecordWriter& out, RecordType type, WStrView id) {
  // The record is left open: the caller may add fields and has to end it.
  return out.BeginRecord(type).U32(frt_header::kHasRelationshipId.Mask()).WriteU16WString(id);
}

bool NeedsFutureRecord(TokenSpan formula) {
  // A union is judged by its members, and one that names a sheet is enough.
  return std::ranges::any_of(formula, [](const Token& token) {
    const auto* united = std::get_if<UnionToken>(&token);
    return united ? std::ranges::any_of(united->members, NamesSheet<UnionToken::Member>)
                  : NamesSheet(token);
  });
}

}  // namespace xlsb
