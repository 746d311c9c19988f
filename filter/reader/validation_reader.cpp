/*
 * Reads data validations in their standard and extended records and adds them to the sheet. Both
 * kinds share the decoding of flags and texts and the final adjustments, but the standard record
 * has its ranges and formulas inline, while the extended one has them in its header. The records
 * that open a block fill the sheet's prompt box, each its own part of it.
 */
#include "filter/reader/validation_reader.h"

#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/validation_layout.h"
#include "filter/core/import_context.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using namespace dval;

// Splits the flag word into members. Codes without a match fall back to no comparison and to the
// stop style.
DataValidationDesc ReadDValFlags(u32 flags) {
  DataValidationDesc validation;
  validation.flagsAsRead = flags;
  DecodeFlags(flags, kFlags, validation);
  validation.type = EnumeratorUpTo(ValidationType::Custom, kType.In(flags));
  validation.comparison = kOperators.Forward(kOperator.In(flags)).value_or(Comparison::None);
  validation.errorStyle =
      kErrorStyles.Forward(kErrorStyle.In(flags)).value_or(ValidationErrorStyle::Stop);
  validation.imeMode = EnumeratorUpTo(kLastImeMode, kImeMode.In(flags));
  return validation;
}

void ReadTexts(FieldCursor& fields, DataValidationDesc& validation) {
  ValidationTexts texts;
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    auto text = fields.ReadXLNullableWideString();
    // A missing text and an empty one look the same to the host, so the difference is noted here.
    // This has to come before the text is moved out below.
    validation.emptyTextsAsRead[i] = text && text->empty();
    texts.*kTexts[i] = std::move(text).value_or(WStr());
  }
  validation.SetTexts(texts);
}

/// The host takes only a floating-point constant for a date or a time.
void FixDateTimeValidationConstants(DataValidationDesc& validation) {
  if (validation.type != ValidationType::Date && validation.type != ValidationType::Time) return;
  for (auto* formula : {&validation.formula1, &validation.formula2}) {
    // Only a formula that is a single constant is changed: the integer 45000 becomes 45000.0,
    // while 45000+1 stays as it is.
    if (formula->size() != 1) continue;
    if (const auto* integer = std::get_if<IntegerToken>(&formula->front())) {
      formula->front() = NumberToken{static_cast<double>(integer->value)};
    }
  }
}

/// A list of one text that the file did not mark as written out in full keeps its mark off.
void KeepUnmarkedList(DataValidationDesc& validation) {
  // Reads the stored flag word, so it must be set before this is called.
  if (validation.type != ValidationType::List || kInlineList.In(*validation.flagsAsRead)) return;
  // The volatile mark is a token of its own, and with it a lone text would not count as one token.
  const auto list = WithoutVolatileMark(validation.formula1);
  if (list.size() != 1) return;
  if (const auto* text = std::get_if<StringToken>(&list.front())) {
    validation.unmarkedListAsRead = text->text;
  }
}

}  // namespace

bool KValidationReader::Offer() {
  using Self = KValidationReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginDVals, &Self::OnBrtBeginDVals},
      {BrtDVal, &Self::OnBrtDVal},
      {BrtBeginDVals14, &Self::OnBrtBeginDVals14},
      {BrtDVal14, &Self::OnBrtDVal14},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

namespace {

ValidationPromptBox::Stored ReadPromptBox(FieldCursor& fields) {
  ValidationPromptBox::Stored box;
  box.flags = fields.U16();
  box.left = fields.U32();
  box.top = fields.U32();
  box.reserved = fields.U32();
  return box;
}

}  // namespace

void KValidationReader::OnBrtBeginDVals(FieldCursor fields) {
  // A record that is too short leaves the prompt box as it was.
  if (fields.Left() < kBeginDValsSize) return;
  auto& validations = source_.sheet.Get<IValidations>();
  // The box is fetched, changed and put back, so what the other kind of record stored in it is
  // kept.
  auto box = validations.PromptBox();
  const auto stored = ReadPromptBox(fields);
  box.closed = kPromptBoxClosed.In(stored.flags);
  box.left = stored.left;
  box.top = stored.top;
  box.standardAsRead = stored;
  validations.SetPromptBox(box);
  // The count comes from the file and only sizes the reservation, so it is capped. More
  // validations than that can still be added.
  validations.Reserve(std::min<size_t>(fields.U32(), kMostValidationsReserved));
}

void KValidationReader::OnBrtBeginDVals14(FieldCursor fields) {
  if (fields.Left() < frt_header::kBlankSize + kBeginDValsSize) return;
  auto& validations = source_.sheet.Get<IValidations>();
  auto box = validations.PromptBox();
  // The first word of the header is kept as its flags. The position and closed state that the host
  // uses are not touched here.
  box.headerFlagsAsRead = fields.U32();
  box.extendedAsRead = ReadPromptBox(fields);
  validations.SetPromptBox(box);
}

void KValidationReader::OnBrtDVal(FieldCursor fields) {
  source_.context.ThrowIfCancelled();
  auto validation = ReadDValFlags(fields.U32());
  validation.ranges = fields.ValidRanges();
  // A validation that applies to no cell is dropped before its texts and formulas are decoded.
  if (validation.ranges.empty()) return;
  ReadTexts(fields, validation);
  ReadDValFormulas(fields, validation);
  Add(std::move(validation));
}

void KValidationReader::OnBrtDVal14(FieldCursor fields) {
  source_.context.ThrowIfCancelled();
  auto header = ReadFrtHeader(fields);
  if (!header || header->ranges.empty()) return;
  const auto flags = fields.U32();
  auto validation = ReadDValFlags(flags);
  // Those of the formulas follow the header, and a standard record leaves them to its file.
  validation.flagsAsRead = flags & ~(kHasFormula1.Mask() | kHasFormula2.Mask());
  validation.headerFlagsAsRead = header->flags;
  validation.rangeFlagsAsRead = header->rangeFlags;
  validation.ranges = std::move(header->ranges);
  ReadTexts(fields, validation);

  const auto& formulas = header->formulas;
  // The header lists only the formulas that are present. With just the second flag set, its first
  // entry is therefore the second formula and goes to index 1.
  const bool onlySecond = kHasFormula2.In(flags) && !kHasFormula1.In(flags);
  // Both start with the usual flags, so a formula that is absent does not count as different
  // below.
  std::array<u32, 2> formulaFlags = {frt_header::kFormulaFlags, frt_header::kFormulaFlags};
  for (size_t i = 0; i < std::min<size_t>(formulas.size(), 2); ++i) {
    const size_t index = onlySecond ? 1 : i;
    ReadFrtFormula(formulas[i], validation, index);
    formulaFlags[index] = header->formulaFlags[i];
  }
  // Kept only when at least one word is unusual. Otherwise the member stays unset.
  if (std::ranges::any_of(formulaFlags,
                          [](u32 word) { return word != frt_header::kFormulaFlags; })) {
    validation.formulaFlagsAsRead = formulaFlags;
  }
  Add(std::move(validation));
}

// Both formulas are read through the caller's cursor, so the second starts where the first ended.
void KValidationReader::ReadDValFormulas(FieldCursor& fields, DataValidationDesc& validation) {
  const auto sheet = source_.sheet.Index();
  for (const auto& [formula, isVolatile] : kFormulas) {
    auto& read = decoder_.DecodeParsedFormula(fields, sheet, FormulaSource::Validation);
    validation.*isVolatile = read.markedVolatile;
    // Moved out of the decoder's result before the next turn decodes again.
    validation.*formula = std::move(read.tokens);
  }
}

// Each cursor holds one formula of the header, and the index picks the members that receive its
// tokens and volatile mark.
void KValidationReader::ReadFrtFormula(FieldCursor fields, DataValidationDesc& validation,
                                       size_t index) {
  const auto sheet = source_.sheet.Index();
  auto& read = decoder_.DecodeFrtParsedFormula(fields, sheet, FormulaSource::Validation);
  validation.*kFormulas[index].second = read.markedVolatile;
  validation.*kFormulas[index].first = std::move(read.tokens);
}

// The last step for both kinds of record. The two adjustments look at the type, flags and
// formulas, so these must be complete by now.
void KValidationReader::Add(DataValidationDesc validation) {
  FixDateTimeValidationConstants(validation);
  KeepUnmarkedList(validation);
  // The pending id goes to this validation alone.
  validation.uid = std::exchange(uid_, std::nullopt);
  source_.sheet.Get<IValidations>().Add(std::move(validation));
}

}  // namespace xlsb
