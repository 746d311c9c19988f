/*
 * Writes the workbook's metadata part from a list of the types that this save needs, at most one
 * for dynamic arrays and one for rich values. The list's order ties the sections together: the
 * type records come first, then the values of each type, then blocks that name a type by its place
 * in the list. Flags and versions that the book remembers for a type of the same name are carried
 * over.
 */
#include "filter/writer/metadata_writer.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/metadata_layout.h"
#include "filter/writer/writer_env.h"
#include "sdk/metadata_types.h"
#include "sdk/package_parts.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

/// One type of metadata, with all that sets it apart in the part.
struct MetadataTypeToWrite {
  WStrView name;
  metadata::Subject subject;
  u32 product;
  // Writes the value at `index`, counted from 0, inside a future block that WriteFutureMetadata
  // has opened.
  void (*writeValue)(KXlsbRecordWriter& out, u32 index);
  // Counts both the values and the blocks that refer to them, so the two lists match one to one.
  u32 valueCount;
};

/// The metadata goes with its cell when that is copied, pasted, merged or shifted.
constexpr u32 kTypeFlags = 0x986AC0B0;
constexpr Flag kIsCellMetadata{30};
constexpr u32 kOldestReadingVersion = 120000;

/// A type that the file described keeps its flags, but for what the type's subject decides, and
/// the version that it names.
MetadataType TypeToWrite(const IMetadataTypes& described, WStrView name,
                         metadata::Subject subject) {
  const bool ofCells = subject == metadata::Subject::Cells;
  const auto* asRead = described.Find(name);
  // Bit 30 is clear in kTypeFlags, so a type that was not read gets 0xD86AC0B0 for cells and
  // 0x986AC0B0 for values. For one that was read, only bit 30 is set anew.
  const u32 flags = KeepUnowned(asRead ? std::optional(asRead->flags) : std::nullopt,
                                kIsCellMetadata.Mask(), kTypeFlags | kIsCellMetadata.If(ofCells));
  return {WStr(name), flags, asRead ? asRead->oldestReadingVersion : kOldestReadingVersion};
}

constexpr u32 kDynamicArrayProduct = 0x20002;
constexpr u32 kRichValueProduct = 0x20001;

// The index is unused, as this type is listed with a value count of 1.
void WriteDynamicArray(KXlsbRecordWriter& out, u32) {
  constexpr Flag kDynamic{0};
  out.WriteEmptyRecord(BrtBeginDynamicArrayPr);
  out.BeginRecord(BrtEndDynamicArrayPr).U16(kDynamic.Mask()).EndRecord();
}

void WriteRichValue(KXlsbRecordWriter& out, u32 index) {
  out.WriteEmptyRecord(BrtBeginRichValueBlock);
  // The index counts from 0 while the blocks count from 1, so block 1 leads to rich value 0.
  out.BeginRecord(BrtEndRichValueBlock).U32(frt_header::kBlank).U32(index).EndRecord();
}

class KMetadataPartWriter {
 public:
  KMetadataPartWriter(OpenXmlPart& part, std::span<const MetadataTypeToWrite> types,
                      const IMetadataTypes& described)
      : out_(part), types_(types), described_(described) {}

  void Write() {
    out_.WriteEmptyRecord(BrtBeginMetadata);
    WriteTypes();
    for (const auto& type : types_) WriteFutureMetadata(type);
    // Type numbers count from 1 in list order. With both types present, rich values are type 2;
    // without dynamic arrays they are type 1. WriteTypes must therefore go through the same list
    // in the same order.
    for (size_t i = 0; i < types_.size(); ++i) WriteBlocks(types_[i], i + 1);
    out_.WriteEmptyRecord(BrtEndMetadata);
    out_.Finish();
  }

 private:
  void WriteTypes() {
    out_.BeginRecord(BrtBeginEsmdtinfo).U32(types_.size()).EndRecord();
    for (const auto& type : types_) {
      const auto described = TypeToWrite(described_, type.name, type.subject);
      out_.BeginRecord(BrtMdtinfo)
          .U32(described.flags)
          .U32(described.oldestReadingVersion)
          .WriteXLWideString(type.name)
          .EndRecord();
    }
    out_.WriteEmptyRecord(BrtEndEsmdtinfo);
  }

  void WriteFutureMetadata(const MetadataTypeToWrite& type) {
    out_.BeginRecord(BrtBeginEsfmd).U32(type.valueCount).WriteXLWideString(type.name).EndRecord();
    for (u32 index = 0; index < type.valueCount; ++index) {
      out_.WriteEmptyRecord(BrtBeginFmd);
      WriteFutureBlock(out_, type.product, [&] { type.writeValue(out_, index); });
      out_.WriteEmptyRecord(BrtEndFmd);
    }
    out_.WriteEmptyRecord(BrtEndEsfmd);
  }

  void WriteBlocks(const MetadataTypeToWrite& type, size_t typeNumber) {
    constexpr u32 kEntriesInBlock = 1;
    out_.BeginRecord(BrtBeginEsmdb).U32(type.valueCount).U32(type.subject).EndRecord();
    for (u32 index = 0; index < type.valueCount; ++index) {
      // One entry is a type number and the index of a value of that type. With both types present,
      // the third rich-value block holds 1, 2, 2.
      out_.BeginRecord(BrtMdb).U32(kEntriesInBlock).U32(typeNumber).U32(index).EndRecord();
    }
    out_.WriteEmptyRecord(BrtEndEsmdb);
  }

  KXlsbRecordWriter out_;
  std::span<const MetadataTypeToWrite> types_;
  const IMetadataTypes& described_;
};

}  // namespace

void WriteMetadataPart(KXlsbWriterEnv& env, u32 richValueCount) {
  using namespace metadata;
  std::vector<MetadataTypeToWrite> types;
  if (env.HasDynamicArrays()) {
    types.push_back(
        {kDynamicArrayType, Subject::Cells, kDynamicArrayProduct, WriteDynamicArray, 1});
  }
  if (richValueCount > 0) {
    types.push_back(
        {kRichValueType, Subject::Values, kRichValueProduct, WriteRichValue, richValueCount});
  }
  // The part is added inside this condition, so that an empty list leaves no part behind.
  if (!types.empty())
    KMetadataPartWriter(env.GetWorkbookPart().AddMetaDataPart(), types,
                        env.Book().Get<IMetadataTypes>())
        .Write();
}

}  // namespace xlsb
