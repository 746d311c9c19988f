// Records newer than the first version of the format stand in blocks that an older reader skips,
// and begin with a header that lists the ranges, formulas and relationships inside them.
#pragma once

#include <optional>
#include <span>

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/record_writer.h"
#include "platform/bits.h"
#include "sdk/foreign_blocks.h"

namespace xlsb {

/// The body of BrtFRTBegin: which product, in which version, can read the block.
namespace frt_product {

inline constexpr BitField kVersion{0, 16};
inline constexpr BitField kProduct{16, 15};

inline constexpr u32 kExcel2010 = kVersion.With(0x0E02);
inline constexpr u32 kExcel2013 = kVersion.With(0x0F03);
inline constexpr u32 kExcel2016 = kVersion.With(0x1000);

/// The product number of the host suite's private records.
inline constexpr u32 kSuite = 0x1FF;
inline constexpr u32 kSuiteVersion = kProduct.With(kSuite) | kVersion.With(0x500F);

}  // namespace frt_product

/// In BrtACBegin: the readers that a block of alternate content is meant for.
namespace ac_version {

inline constexpr Flag kHasAlternative{31};

inline constexpr u32 kExtended = frt_product::kExcel2010 | kHasAlternative.Mask();

/// That of the uids of slicers, slicer caches and comments, which came a little later than most.
inline constexpr u32 kLaterUids = frt_product::kVersion.With(0x1102) | kHasAlternative.Mask();
// That which holds the uid of a window or of a sheet's view.
inline constexpr u32 kViewUid = frt_product::kVersion.With(0x1002) | kHasAlternative.Mask();
// Those that hold the uids of connections and of query tables.
inline constexpr u32 kConnectionUid = frt_product::kVersion.With(0x1104) | kHasAlternative.Mask();
inline constexpr u32 kQueryTableUid = frt_product::kVersion.With(0x1105) | kHasAlternative.Mask();
inline constexpr u32 kExtended2016 = frt_product::kExcel2016 | kHasAlternative.Mask();
inline constexpr u32 kFallback = frt_product::kVersion.With(0x000C);

}  // namespace ac_version

/// The flags that begin a future record. They are all there is of a blank header.
namespace frt_header {

inline constexpr Flag kHasRefs{0};
inline constexpr Flag kHasSqrefs{1};
inline constexpr Flag kHasFormulas{2};
inline constexpr Flag kHasRelationshipId{3};
/// What the header holds; a writer keeps the other bits as the file had them.
inline constexpr u32 kOwned =
    kHasRefs.Mask() | kHasSqrefs.Mask() | kHasFormulas.Mask() | kHasRelationshipId.Mask();

inline constexpr u32 kBlank = 0;
inline constexpr size_t kBlankSize = 4;

/// The word in front of each of the header's formulas, as writers fill it.
inline constexpr u32 kFormulaFlags = 2;

}  // namespace frt_header

/// Writes the records of `writeRecords` as one block.
template <class WriteRecords>
void WriteFutureBlock(KXlsbRecordWriter& out, u32 productVersion, WriteRecords writeRecords) {
  out.BeginRecord(BrtFRTBegin).U32(productVersion).EndRecord();
  writeRecords();
  out.WriteEmptyRecord(BrtFRTEnd);
}

/// Writes the records of `writeRecords` as one block of alternate content.
template <class WriteRecords>
void WriteAlternative(KXlsbRecordWriter& out, u32 version, WriteRecords writeRecords) {
  constexpr u16 kOneVersion = 1;
  out.BeginRecord(BrtACBegin).U16(kOneVersion).U32(version).EndRecord();
  writeRecords();
  out.WriteEmptyRecord(BrtACEnd);
}

/// Gives back the blocks of other programs as they were read.
inline void WriteForeignBlocks(KXlsbRecordWriter& out, std::span<const ForeignBlock> blocks) {
  for (const auto& block : blocks) {
    WriteFutureBlock(out, block.productVersion, [&] {
      for (const auto& record : block.records) {
        out.BeginRecord(static_cast<RecordType>(record.type)).Write(record.body).EndRecord();
      }
    });
  }
}

/// BrtUid; none when the record is short.
inline std::optional<GUID> ReadUid(FieldCursor fields) {
  const auto uid = fields.Guid();
  return fields.Overran() ? std::nullopt : std::optional(uid);
}

/// The uid that programs which merge the changes of several authors give an object, in the block
/// of alternate content that Excel writes for the versions that know it.
inline void WriteUid(KXlsbRecordWriter& out, u32 version, const GUID& uid) {
  WriteAlternative(out, version, [&] { out.BeginRecord(BrtUid).Guid(uid).EndRecord(); });
}

}  // namespace xlsb
