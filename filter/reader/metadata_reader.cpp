/*
 * Works out which metadata blocks mark a dynamic array and which lead to a rich value. The type
 * records give each type its number, the named groups supply the entries, and the blocks refer to
 * both by position. OnBrtMdb() checks a block against what has been gathered up to then, so types
 * and groups have to come before the blocks that use them.
 */
#include "filter/reader/metadata_reader.h"

#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/reader/cell_metadata.h"
#include "sdk/metadata_types.h"
#include "sdk/workbook.h"

namespace xlsb {

KMetadataPartHandler::KMetadataPartHandler(KXlsbImportContext& context)
    : context_(context), records_(context.GetProgressCallback()) {}

void KMetadataPartHandler::Read(IStream& stream) {
  using Self = KMetadataPartHandler;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtMdtinfo, &Self::OnBrtMdtinfo},
      {BrtBeginEsfmd, &Self::OnBrtBeginEsfmd},
      {BrtEndEsfmd, &Self::OnBrtEndEsfmd},
      {BrtBeginDynamicArrayPr, &Self::OnBrtBeginDynamicArrayPr},
      {BrtEndRichValueBlock, &Self::OnBrtEndRichValueBlock},
      {BrtBeginEsmdb, &Self::OnBrtBeginEsmdb},
      {BrtMdb, &Self::OnBrtMdb},
  });
  records_.Attach(stream);
  kHandlers.ReadAll(*this, records_);
}

KMetadataPartHandler::Type KMetadataPartHandler::TypeNamed(WStrView name) {
  if (name == metadata::kDynamicArrayType) return Type::DynamicArray;
  return name == metadata::kRichValueType ? Type::RichValue : Type::Other;
}

void KMetadataPartHandler::OnBrtMdtinfo(FieldCursor fields) {
  const u32 flags = fields.U32();
  const u32 oldestReadingVersion = fields.U32();
  if (fields.AtEnd()) return;
  WStr name = fields.ReadXLWideString();
  // Types of no interest are entered too, as Other, since blocks name a type by its place in this
  // list.
  types_.push_back(TypeNamed(name));
  context_.Book().Get<IMetadataTypes>().Add({std::move(name), flags, oldestReadingVersion});
}

void KMetadataPartHandler::OnBrtBeginEsfmd(FieldCursor fields) {
  fields.Skip(sizeof(u32));  // The count.
  const auto type = TypeNamed(fields.ReadXLWideString());
  if (type != Type::Other) openGroup_ = type;
}

void KMetadataPartHandler::OnBrtEndEsfmd(FieldCursor) { openGroup_ = Type::Other; }

void KMetadataPartHandler::OnBrtBeginDynamicArrayPr(FieldCursor) {
  // Counting is enough, because a block refers to an entry by its index alone.
  if (openGroup_ == Type::DynamicArray) ++dynamicArrayCount_;
}

void KMetadataPartHandler::OnBrtEndRichValueBlock(FieldCursor fields) {
  // The value stands in the record that ends the block, behind a blank header.
  fields.Skip(frt_header::kBlankSize);
  const auto richValue = fields.U32();
  if (!fields.Overran() && openGroup_ == Type::RichValue) richValues_.push_back(richValue);
}

void KMetadataPartHandler::OnBrtBeginEsmdb(FieldCursor fields) {
  fields.Skip(sizeof(u32));  // The count.
  const metadata::Subject subject{fields.U32()};
  if (!fields.Overran()) subject_ = subject;
}

void KMetadataPartHandler::OnBrtMdb(FieldCursor fields) {
  fields.Skip(sizeof(u32));  // The count of entries, of which only the first matters.
  const auto typeNumber = fields.U32();
  const auto value = fields.U32();
  if (fields.Overran()) return;

  // Type numbers start at 1: with the types DynamicArray and RichValue in the list, 2 is
  // RichValue, while 0 and 3 fall to Other.
  const auto type =
      typeNumber >= 1 && typeNumber <= types_.size() ? types_[typeNumber - 1] : Type::Other;
  auto& blocks = context_.Metadata();
  if (subject_ == metadata::Subject::Cells) {
    // Values count from 0: with two dynamic array entries, 0 and 1 give true and 2 gives false.
    blocks.dynamicArrays.push_back(type == Type::DynamicArray && value < dynamicArrayCount_);
  } else if (type == Type::RichValue && value < richValues_.size()) {
    blocks.richValues.emplace_back(richValues_[value]);
  } else {
    // The empty entry holds the place, so that the blocks after it keep their index.
    blocks.richValues.emplace_back();
  }
}

}  // namespace xlsb
