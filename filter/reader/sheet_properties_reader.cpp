#include "filter/reader/sheet_properties_reader.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/kept_block_shape.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/record_sizes.h"
#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/core/biff12/sheet_view_layout.h"
#include "sdk/book_settings.h"
#include "sdk/package_parts.h"

namespace xlsb {

bool KSheetPropertiesReader::Offer() {
  using Self = KSheetPropertiesReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtWsProp, &Self::OnBrtWsProp},
      {BrtCsProp, &Self::OnBrtCsProp},
      {BrtSheetCalcProp, &Self::OnBrtSheetCalcProp},
      {BrtBigName, &Self::OnBrtBigName},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

bool KSheetPropertiesReader::OfferUnclaimed() {
  using Self = KSheetPropertiesReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({{BrtUid, &Self::OnBrtUid}});
  return kHandlers.Dispatch(*this, source_.records);
}

namespace {

/// A source in another book names it by a relationship of the sheet, which a save does not make.
bool NamesAnotherBook(const KeptRecord& record) {
  if (record.type != BrtDRef) return false;
  FieldCursor fields(record.body);
  fields.Skip(sizeof(u16) + FieldCursor::kRfxSize);
  fields.ReadXLNullableWideString();  // The name of the source range.
  fields.ReadXLNullableWideString();  // Its sheet.
  return !fields.ReadXLWideString().empty() || fields.Overran();
}

/// The block is given back as it was read, so a damaged record would reach the saved file.
constexpr RecordRange kConsolidationBlocks[] = {{BrtBeginDCon, BrtEndDCon},
                                                {BrtBeginDRefs, BrtEndDRefs}};

}  // namespace

bool KSheetPropertiesReader::OfferConsolidationRecord() {
  const auto type = source_.records.Type();
  if (type == BrtBeginDCon) {
    openConsolidation_.emplace();
  } else if (!openConsolidation_) {
    return false;
  } else if (type != BrtBeginDRefs && type != BrtDRef && type != BrtEndDRefs &&
             type != BrtEndDCon) {
    // A block without its end is dropped, and what follows it is read as usual.
    openConsolidation_.reset();
    return false;
  }
  const auto body = source_.records.Data();
  openConsolidation_->push_back({.type = type, .body = Bytes(body.begin(), body.end())});
  if (type == BrtEndDCon) {
    auto block = std::move(*openConsolidation_);
    openConsolidation_.reset();
    if (std::ranges::none_of(block, NamesAnotherBook) &&
        IsWellFormedBlock(block, kConsolidationBlocks)) {
      consolidation_ = std::move(block);
    }
  }
  return true;
}

void KSheetPropertiesReader::OnBrtUid(FieldCursor fields) {
  if (const auto uid = ReadUid(fields)) uid_ = uid;
}

std::optional<GUID> KSheetPropertiesReader::TakeUid() { return std::exchange(uid_, std::nullopt); }

void KSheetPropertiesReader::HandOver(const AbsentSheetRecords& absent) {
  auto foreignBlocks = foreign_.Finish();
  // A sheet that gave none of its settings saves alike from the host's empty ones, since it then
  // follows a book that is not calculated in full; so it is given no service of its own.
  const bool givenNone = !propertiesRead_ && !uid_ && !calculationFlags_ &&
                         consolidation_.empty() && foreignBlocks.empty() &&
                         absent == AbsentSheetRecords{};
  if (givenNone && !source_.sheet.Book().Get<IBookSettings>().Calculation().fullCalculationOnLoad) {
    return;
  }
  auto& sheetProperties = source_.sheet.Get<ISheetProperties>();
  auto properties = sheetProperties.Properties();
  properties.uid = uid_;
  properties.consolidation = consolidation_;
  // The sheet's own, which a file always gives; a sheet made here follows the book.
  properties.fullCalculationOnLoad = fullCalculationOnLoad_;
  properties.calculationFlagsAsRead = calculationFlags_;
  properties.foreignBlocks = std::move(foreignBlocks);
  properties.absentRecords = absent;
  sheetProperties.SetProperties(properties);
}

void KSheetPropertiesReader::OnBrtWsProp(FieldCursor fields) {
  using namespace ws_prop;
  if (fields.Left() < kMinSize) return;
  SheetProperties properties;
  const auto flags = kFlagWord.With(fields.U16());
  const auto allFlags = flags | kFlagByte.With(fields.U8());
  DecodeFlags(allFlags, kFlags, properties);
  properties.flagsAsRead = allFlags;
  properties.tabColor = DecodeBrtColor(fields, ColorKind::None);
  properties.syncRow = fields.I32();
  properties.syncColumn = fields.I32();
  const auto codeName = fields.ReadXLNullableWideString();
  properties.absentCodeNameAsRead = !codeName;

  print_.fitToPages = kFitToPages.In(flags);
  propertiesRead_ = true;
  source_.sheet.Get<ISheetProperties>().SetProperties(properties);
  source_.sheet.SetCodeName(codeName.value_or(WStr()));
}

void KSheetPropertiesReader::OnBrtCsProp(FieldCursor fields) {
  if (fields.Left() < sizeof(u16) + kBrtColorSize) return;
  fields.Skip(sizeof(u16));  // flags
  propertiesRead_ = true;
  source_.sheet.Get<ISheetProperties>().SetProperties({.tabColor = DecodeBrtColor(fields)});
  source_.sheet.SetCodeName(fields.ReadXLWideString());
}

void KSheetPropertiesReader::OnBrtSheetCalcProp(FieldCursor fields) {
  using namespace sheet_calc;
  if (fields.Left() < sizeof(u8)) return;
  // The sheet's own, which leaves the book's flag and the other sheets as they were.
  calculationFlags_ = fields.U8();
  fullCalculationOnLoad_ = kFullCalcOnLoad.In(*calculationFlags_);
}

void KSheetPropertiesReader::OnBrtBigName(FieldCursor fields) {
  CustomPropertyEntry entry{fields.ReadXLWideString(), fields.ReadXLWideString()};
  if (entry.name.empty() || entry.relationshipId.empty()) return;
  customProperties_.push_back(std::move(entry));
}

void KSheetPropertiesReader::ReadCustomProperties() const {
  for (const auto& [name, relationshipId] : customProperties_) {
    source_.sheet.Get<ICustomSheetProperties>().Add({name, ReadCustomProperty(relationshipId)});
  }
}

Bytes KSheetPropertiesReader::ReadCustomProperty(WStrView relationshipId) const {
  auto* part = source_.part.GetCustomPropertiePart(relationshipId);
  return part ? ReadAll(*part->GetStream()) : Bytes();
}

}  // namespace xlsb
