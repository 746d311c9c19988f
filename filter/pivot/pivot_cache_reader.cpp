/*
 * Loads one pivot cache definition and adds it to the workbook. Read passes each record to a
 * handler; the field or calculated item in progress is gathered in members and moved into cache_
 * at its end record. A formula is decoded when its field or item begins, but the names it uses
 * arrive in later records, so FinishFormula fills them in at the end. Field numbers are checked
 * after the last record, when the count of fields is final. Read moves cache_ away, so a handler
 * serves for one part only.
 */
#include "filter/pivot/pivot_cache_reader.h"

#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "filter/pivot/imported_pivots.h"
#include "filter/pivot/pivot_area.h"
#include "filter/pivot/pivot_cache_layout.h"
#include "filter/pivot/pivot_source_reader.h"
#include "filter/pivot/pivot_values.h"
#include "sdk/formulas.h"
#include "sdk/package.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

// Shown as #NAME? in place of whatever part of a formula cannot be resolved.
constexpr ErrorToken kUnknownName{ErrorCode::Name};

/// A formula that cannot be kept still leaves its field or item a calculated one.
DecodedPivotFormula DecodeOrError(const IBook& book, FieldCursor fields) {
  auto formula = KXlsbPivotFormulaDecoder(book.Get<IFormulas>()).DecodeParsedFormula(fields);
  // An empty list of tokens counts as a failure too, because OnBrtEndPCDField would take it for a
  // field without a formula.
  if (formula && !formula->tokens.empty()) return std::move(*formula);
  return {.tokens = {kUnknownName}};
}

// Field numbers start at 0: with 4 fields, 3 is kept and 4 is replaced by the error.
void ReplaceUnknownFields(PivotFormula& formula, size_t fieldCount) {
  for (auto& token : formula) {
    const auto* reference = std::get_if<PivotReferenceToken>(&token);
    if (reference && reference->field >= fieldCount) token = kUnknownName;
  }
}

}  // namespace

KPivotCacheDefPartHandler::KPivotCacheDefPartHandler(KXlsbImportContext& context, OpenXmlPart& part)
    : context_(context), part_(part), records_(context.GetProgressCallback()) {}

void KPivotCacheDefPartHandler::Read(u32 cacheId, WStrView relationshipId) {
  using Self = KPivotCacheDefPartHandler;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginPivotCacheDef, &Self::OnBrtBeginPivotCacheDef},
      {BrtBeginPCDSource, &Self::OnBrtBeginPCDSource},
      {BrtBeginPCDHierarchies, &Self::OnBrtBeginPCDHierarchies},
      {BrtBeginPCD14, &Self::OnBrtBeginPCD14},
      {BrtUid, &Self::OnBrtUid},
      {BrtBeginPCDField, &Self::OnBrtBeginPCDField},
      {BrtEndPCDField, &Self::OnBrtEndPCDField},
      {BrtBeginPCDFAtbl, &Self::OnBrtBeginPCDFAtbl},
      {BrtEndPCDFAtbl, &Self::OnEndOfItems},
      {BrtBeginPCDFGItems, &Self::OnBrtBeginPCDFGItems},
      {BrtEndPCDFGItems, &Self::OnEndOfItems},
      {BrtPCDIMissing, &Self::OnItem},
      {BrtPCDINumber, &Self::OnItem},
      {BrtPCDIBoolean, &Self::OnItem},
      {BrtPCDIError, &Self::OnItem},
      {BrtPCDIString, &Self::OnItem},
      {BrtPCDIDatetime, &Self::OnItem},
      {BrtPCDIAMissing, &Self::OnItemWithAttributes},
      {BrtPCDIANumber, &Self::OnItemWithAttributes},
      {BrtPCDIABoolean, &Self::OnItemWithAttributes},
      {BrtPCDIAError, &Self::OnItemWithAttributes},
      {BrtPCDIAString, &Self::OnItemWithAttributes},
      {BrtPCDIADatetime, &Self::OnItemWithAttributes},
      {BrtBeginPCDIRun, &Self::OnBrtBeginPCDIRun},
      {BrtBeginPCDFGroup, &Self::OnBrtBeginPCDFGroup},
      {BrtBeginPCDFGRange, &Self::OnBrtBeginPCDFGRange},
      {BrtBeginPCDFGDiscrete, &Self::OnBrtBeginPCDFGDiscrete},
      {BrtBeginPCDCalcItem, &Self::OnBrtBeginPCDCalcItem},
      {BrtEndPCDCalcItem, &Self::OnBrtEndPCDCalcItem},
      {BrtBeginPName, &Self::OnBrtBeginPName},
      {BrtBeginPNPair, &Self::OnBrtBeginPNPair},
  });

  records_.Attach(*part_.GetStream());
  // A stream that ends before the end record throws, and nothing has been added to the workbook by
  // then.
  if (!kHandlers.ReadThrough(BrtEndPivotCacheDef, *this, records_)) Throw(kDamagedPart);
  // Without its first record a cache is not what its file says: its versions, its count of rows
  // and whether it keeps them would all be made up.
  if (!begun_) Throw(kDamagedPart);
  // A cache of a cube is read to its end but not added, so GetPivotCache finds nothing for its id.
  if (ofCube_) return;

  CheckFormulaFields();
  // The records are not read here, only marked as pending, and this must happen before cache_ is
  // moved into the workbook.
  if (part_.FindPart(PartKind::PivotCacheRecords)) {
    cache_.records = {.relationshipId = WStr(relationshipId), .pending = true};
  }
  cache_.id = cacheId;
  cache_.slicerId = extensionId_;
  // Add gives the host's index, which is then registered under both ids so that pivot tables and
  // slicers can find it.
  const auto index = context_.Book().Get<IPivotCaches>().Add(std::move(cache_));
  context_.Pivots().AddPivotCache(index, cacheId, extensionId_);
}

void KPivotCacheDefPartHandler::OnBrtBeginPivotCacheDef(FieldCursor fields) {
  using namespace cache_def;
  // Lets Read tell a part without this record from one whose values are really zero.
  begun_ = true;
  cache_.versions.lastUpdated = fields.U8();
  cache_.versions.leastToUpdate = fields.U8();
  cache_.versions.created = fields.U8();
  const auto options = fields.U8();
  cache_.saveData = kSaveData.In(options);
  DecodeFlags(options, kFlags, cache_);
  if (const auto limit = fields.U32(); limit != kNoLimit) cache_.missingItemsLimit = limit;
  cache_.refreshDate = fields.F64();
  const auto strings = fields.U8();
  cache_.flagsAsRead = {options, strings};
  cache_.recordCount = fields.U32();
  // Stands at the end and only with its flag. kHasRecordsId is not looked at, because Read finds
  // the records part by its kind.
  if (kHasRefreshedBy.In(strings)) cache_.refreshedBy = fields.ReadXLWideString();
}

void KPivotCacheDefPartHandler::OnBrtBeginPCDSource(FieldCursor) {
  // The source reader is given records_ itself, so it can take the records nested in the source.
  cache_.source = ReadPivotSource(context_, part_, records_);
}

// Only noted here; Read decides what to do after the whole part has been read.
void KPivotCacheDefPartHandler::OnBrtBeginPCDHierarchies(FieldCursor) { ofCube_ = true; }

void KPivotCacheDefPartHandler::OnBrtUid(FieldCursor fields) {
  // The cache's own comes first, before its definition.
  if (!cache_.uid) cache_.uid = ReadUid(fields);
}

void KPivotCacheDefPartHandler::OnBrtBeginPCD14(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  cache_.extensionFlagsAsRead = fields.U8();
  // An id of 0 stands for none, and AddPivotCache then leaves the cache out of the lookup for
  // slicers.
  extensionId_ = fields.U32();
}

void KPivotCacheDefPartHandler::OnBrtBeginPCDField(FieldCursor fields) {
  using namespace cache_field;
  context_.ThrowIfCancelled();
  // Drops what a field without an end record left behind, including its open item counts.
  state_ = {};
  inField_ = true;
  auto& field = state_.field;
  const auto flags = fields.U16();
  field.flagsAsRead = flags;
  // A formula overrules the source bit: with both set, the field is a calculated one and not in
  // the source.
  field.inSource = kInSource.In(flags) && !kHasFormula.In(flags);
  field.numberFormat = context_.Styles().GetNumberFormatText(fields.U32());
  for (auto& byte : field.detailsAsRead) byte = fields.U8();
  field.name = fields.ReadXLWideString();
  // The caption and the formula follow the name in this order, each only with its flag, so the
  // reads cannot be moved.
  if (kHasCaption.In(flags)) field.caption = fields.ReadXLWideString();
  // Not final yet: the formula waits in formula_ for its names until OnBrtEndPCDField.
  if (kHasFormula.In(flags)) formula_ = DecodeOrError(context_.Book(), fields);
}

void KPivotCacheDefPartHandler::OnBrtEndPCDField(FieldCursor) {
  // An end record without a begin is ignored, so it does not add an empty field and shift the
  // numbers of those after it.
  if (!std::exchange(inField_, false)) return;
  if (auto formula = FinishFormula(); !formula.empty()) state_.field.formula = std::move(formula);
  // The position in cache_.fields is the field number that formulas use.
  cache_.fields.push_back(std::exchange(state_, {}).field);
}

void KPivotCacheDefPartHandler::OnBrtBeginPCDFAtbl(FieldCursor fields) {
  auto& info = state_.field.info;
  const auto flags = fields.U16();
  DecodeFlags(flags, cache_items::kTypeFlags, info.types);
  info.flagsAsRead = flags;
  // While this is above zero, AddItem puts the items that follow into sharedItems.
  state_.sharedItemsLeft = fields.U32();
  if (cache_items::kHasBounds.In(flags)) info.bounds = {fields.F64(), fields.F64()};
}

void KPivotCacheDefPartHandler::OnBrtBeginPCDFGItems(FieldCursor fields) {
  state_.groupItemsLeft = fields.U32();
}

void KPivotCacheDefPartHandler::OnEndOfItems(FieldCursor) {
  // A list shorter than its count would otherwise catch the items of a later list.
  state_.sharedItemsLeft = state_.groupItemsLeft = 0;
}

void KPivotCacheDefPartHandler::OnItem(FieldCursor fields) {
  if (auto value = ReadPivotValue(records_.Type(), fields)) AddItem(std::move(*value));
}

void KPivotCacheDefPartHandler::OnItemWithAttributes(FieldCursor fields) {
  context_.ThrowIfCancelled();
  auto value = ReadPivotValue(WithoutAttributes(records_.Type()), fields);
  if (!value) return;
  // Taken before AddItem, which uses up the count: the last shared item brings it from 1 to 0, and
  // its attributes would then be missed.
  const bool shared = state_.sharedItemsLeft > 0;
  AddItem(std::move(*value));
  // The attributes come after the value in the same record. Group items have no place for them, so
  // theirs are left unread.
  if (shared) DecodeFlags(fields.U16(), cache_items::kAttributes, state_.field.sharedItems.back());
}

void KPivotCacheDefPartHandler::OnBrtBeginPCDIRun(FieldCursor fields) {
  // Without a known type the size of the values is unknown too, so the whole run is skipped.
  const auto type = cache_items::kRunTypes.Forward(fields.U16());
  if (!type) return;
  for (auto count = fields.U32(); count > 0; --count) {
    auto value = ReadPivotValue(*type, fields);
    // A run that breaks off keeps the values read so far.
    if (!value) break;
    AddItem(std::move(*value));
  }
}

// Shared items and group items come in the same record types, so the open count decides where a
// value goes. With a shared count of 2, a third item is dropped unless a group list is open. Group
// items also need the grouping, so its rule must have been read before them.
void KPivotCacheDefPartHandler::AddItem(PivotValue value) {
  auto& field = state_.field;
  if (state_.sharedItemsLeft > 0) {
    --state_.sharedItemsLeft;
    field.sharedItems.push_back({std::move(value)});
  } else if (state_.groupItemsLeft > 0 && field.grouping) {
    --state_.groupItemsLeft;
    field.grouping->items.push_back(std::move(value));
  }
}

void KPivotCacheDefPartHandler::OnBrtBeginPCDFGroup(FieldCursor fields) {
  // Values below kNoPivotField are raised to it, which leaves a single value that stands for no
  // parent.
  state_.field.parentField = std::max(fields.I32(), kNoPivotField);
  // Held in state_ because the grouping itself is made only by the range or discrete record that
  // comes later.
  state_.baseField = fields.I32();
}

void KPivotCacheDefPartHandler::OnBrtBeginPCDFGRange(FieldCursor fields) {
  PivotRangeGroupProps range;
  range.groupBy = range_group::kGroupBy.Forward(fields.U8()).value_or(range.groupBy);
  const auto flags = fields.U8();
  DecodeFlags(flags, range_group::kFlags, range);
  range.flagsAsRead = flags;
  range.start = fields.F64();
  range.end = fields.F64();
  range.interval = fields.F64();
  // Replaces the whole grouping, with an empty list of items, so it has to come before
  // BrtBeginPCDFGItems.
  state_.field.grouping = {.baseField = state_.baseField, .rule = range};
}

void KPivotCacheDefPartHandler::OnBrtBeginPCDFGDiscrete(FieldCursor) {
  // Takes the index records here, because the handler map has no entry for them. The first record
  // of another type is left for Read.
  PivotDiscreteGroups groups;
  while (records_.NextIf(BrtPCDIIndex)) groups.push_back(records_.Fields().U32());
  state_.field.grouping = {.baseField = state_.baseField, .rule = std::move(groups)};
}

void KPivotCacheDefPartHandler::OnBrtBeginPCDCalcItem(FieldCursor fields) {
  inCalculatedItem_ = true;
  fields.Skip(sizeof pname::kNoField);
  formula_ = DecodeOrError(context_.Book(), fields);
  // ReadPivotArea takes the records of the area, so the handlers do not see them. Only the
  // references are kept from it.
  calculatedItem_.references = ReadPivotArea(records_).references;
}

void KPivotCacheDefPartHandler::OnBrtEndPCDCalcItem(FieldCursor) {
  if (!std::exchange(inCalculatedItem_, false)) return;
  calculatedItem_.formula = FinishFormula();
  cache_.calculatedItems.push_back(std::exchange(calculatedItem_, {}));
}

void KPivotCacheDefPartHandler::OnBrtBeginPName(FieldCursor fields) {
  const auto field = fields.U32();
  // The word is optional: a record with fewer than two bytes left after the field gives none.
  const auto word = fields.Left() >= sizeof(u16) ? std::optional(fields.U16()) : std::nullopt;
  pnames_.push_back({.field = field, .nameWordAsRead = word});
}

void KPivotCacheDefPartHandler::OnBrtBeginPNPair(FieldCursor fields) {
  // A pair completes the name before it, so one without a name has nothing to change.
  if (pnames_.empty()) return;
  auto& name = pnames_.back();
  DecodeFlags(fields.U8(), pname::kPairFlags, name);
  // Overwrites the field that BrtBeginPName gave.
  name.field = fields.U32();
  name.item = fields.I32();
}

PivotFormula KPivotCacheDefPartHandler::FinishFormula() {
  // Both are emptied, because the ordinals of the next formula count from 0 in a list of its own.
  auto formula = std::exchange(formula_, {});
  const auto pnames = std::exchange(pnames_, {});
  for (const auto& [token, ordinal] : formula.pending) {
    // Each pending entry joins a place in the tokens to a name: {2, 0} puts the first name at
    // tokens[2]. With one name read, an ordinal of 1 gives the error token.
    formula.tokens[token] = ordinal < pnames.size() ? PivotToken(pnames[ordinal]) : kUnknownName;
  }
  return std::move(formula.tokens);
}

// Only at the end, because a formula may name a field that comes after its own.
void KPivotCacheDefPartHandler::CheckFormulaFields() {
  for (auto& field : cache_.fields) {
    if (field.formula) ReplaceUnknownFields(*field.formula, cache_.fields.size());
  }
  for (auto& item : cache_.calculatedItems)
    ReplaceUnknownFields(item.formula, cache_.fields.size());
}

}  // namespace xlsb
