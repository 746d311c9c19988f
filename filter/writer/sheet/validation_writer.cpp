/*
 * Splits a sheet's data validations between the standard records and the future records, and
 * writes either group behind a begin record that states its count. A validation is first turned
 * into a Rule, which settles the formulas to write, and Rule::IsExtended then picks the group, so
 * a validation lands in exactly one of them. The validations are walked once to count and again to
 * write, and an empty group writes nothing. Formulas are encoded from a copy of their tokens,
 * after names have been bound to the sheet's own.
 */
#include "filter/writer/sheet/validation_writer.h"

#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/ranges.h"
#include "filter/core/biff12/validation_layout.h"
#include "filter/formula/encoder.h"
#include "filter/writer/writer_env.h"
#include "sdk/names.h"

namespace xlsb {
namespace {

using namespace dval;

/// Flags, the place of the prompt's window, and an unused word.

/// A validation with the formulas that its type and operator use.
struct Rule {
  // A reference, so a Rule is good only while the host's validation stays in place. ForEachRule
  // makes one per visit and drops it afterwards.
  const DataValidationDesc& validation;
  TokenSpan formula1;
  TokenSpan formula2;

  bool IsList() const { return validation.type == ValidationType::List; }
  // One formula that needs a future record moves the whole validation there, as do too many
  // ranges. The test sees the formulas that RuleOf chose, so a leftover formula of a validation
  // made in the host has no say.
  bool IsExtended() const {
    return validation.ranges.size() > kMostStandardRanges || NeedsFutureRecord(formula1) ||
           NeedsFutureRecord(formula2);
  }
};

Rule RuleOf(const DataValidationDesc& validation) {
  // One read from a file gives back what it had, also formulas that its type or operator does not
  // use; one made in the host writes only those that it uses.
  if (validation.flagsAsRead) return {validation, validation.formula1, validation.formula2};
  if (validation.type == ValidationType::AnyValue) return {validation, {}, {}};
  // With a comparison of one bound, a second formula that the host still holds is dropped. A
  // leftover 10 beside "greater than 5" is not written.
  const auto second = HasTwoBounds(validation.comparison) ? validation.formula2 : TokenSpan();
  return {validation, validation.formula1, second};
}

/// Visits the rules of one kind in place, since a sheet may hold very many.
template <class Visit>
void ForEachRule(const SheetTarget& target, bool extended, Visit&& visit) {
  // Counting and writing both come through here, so the count in the begin record agrees with the
  // records that follow it.
  for (const auto& validation : target.sheet.Get<IValidations>().All()) {
    if (const auto rule = RuleOf(validation); rule.IsExtended() == extended) visit(rule);
  }
}

size_t CountRules(const SheetTarget& target, bool extended) {
  size_t count = 0;
  ForEachRule(target, extended, [&](const Rule&) { ++count; });
  return count;
}

/// On a sheet that has a name of its own, that name hides the book's of the same text.
void RebindLocalNames(TokenVector& tokens, const INames& names, i32 sheet) {
  for (auto& token : tokens) {
    auto* reference = std::get_if<NameToken>(&token);
    // Names of other books and names used as calls keep their index.
    if (!reference || reference->book != kThisBook || reference->isCall) continue;
    const auto& name = names.At(reference->index);
    // A scope below zero means a name of the whole book. If that is name 3 and the sheet has its
    // own of the same text at 7, the token now says 7; if the sheet has none, it still says 3.
    if (name.scope < 0) reference->index = names.Find(sheet, name.text).value_or(reference->index);
  }
}

XlsbFormulaBuffer EncodeFormula(const SheetTarget& target, TokenSpan formula, bool markVolatile,
                                bool isList = false) {
  // Rebinding changes tokens in place, so it gets a copy and the host's formula stays as it is.
  TokenVector tokens(formula.begin(), formula.end());
  RebindLocalNames(tokens, target.env.Book().Get<INames>(), target.sheet.Index());
  return target.env.FormulaEncoder().Encode(
      tokens, isList ? XlsbFormulaKind::ValidationList : XlsbFormulaKind::Validation, markVolatile);
}

XlsbFormulaBuffer EncodeFormula1(const SheetTarget& target, const Rule& rule) {
  return EncodeFormula(target, rule.formula1, rule.validation.formula1Volatile, rule.IsList());
}

XlsbFormulaBuffer EncodeFormula2(const SheetTarget& target, const Rule& rule) {
  return EncodeFormula(target, rule.formula2, rule.validation.formula2Volatile);
}

/// The one text of a list written out in full; null for a list from cells, or for no list.
const StringToken* ListTextOf(const Rule& rule) {
  // The volatile mark is taken off first, since it would make a lone text look like a longer
  // formula.
  const auto list = WithoutVolatileMark(rule.formula1);
  return rule.IsList() && list.size() == 1 ? std::get_if<StringToken>(&list.front()) : nullptr;
}

/// `formulaBits` are those of the future record, which the standard one leaves clear.
u32 FlagsOf(const Rule& rule, u32 formulaBits = 0, u32 owned = kOwnedFlags) {
  const auto& validation = rule.validation;
  const auto* listText = ListTextOf(rule);
  // A file may hold a written-out list without the inline flag. The flag stays clear while the
  // text is the one read that way: "a,b" read unmarked stays unmarked, but once edited to "a,b,c"
  // it is marked.
  const bool inlineList = listText && !(validation.unmarkedListAsRead &&
                                        *validation.unmarkedListAsRead == listText->text);
  // An error style or comparison that has no code in its table is written as 0.
  const auto written = EncodeFlags(validation, kFlags) | kType.With(validation.type) |
                       kErrorStyle.With(kErrorStyles.Backward(validation.errorStyle).value_or(0)) |
                       kInlineList.If(inlineList) | kImeMode.With(validation.imeMode) |
                       kOperator.With(kOperators.Backward(validation.comparison).value_or(0)) |
                       formulaBits;
  return KeepUnowned(validation.flagsAsRead, owned, written);
}

void WriteUidOf(const SheetTarget& target, const Rule& rule) {
  if (rule.validation.uid) {
    WriteUid(target.out, ac_version::kExtended2016, *rule.validation.uid);
  }
}

void WriteTexts(KXlsbRecordWriter& out, const DataValidationDesc& validation) {
  const auto& texts = validation.Texts();
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    const auto& text = texts.*kTexts[i];
    // The record can hold an empty text as an empty string or as null. Null is the rule, and the
    // empty string is used where the file had it. The index ties kTexts to emptyTextsAsRead, so
    // both must keep the same order.
    if (text.empty() && validation.emptyTextsAsRead[i]) {
      out.WriteXLWideString(text);
    } else {
      out.WriteXLNullableWideString(text);
    }
  }
}

void WriteDVal(const SheetTarget& target, const Rule& rule) {
  target.env.ThrowIfCancelled();
  auto& out = target.out;
  WriteUidOf(target, rule);
  out.BeginRecord(BrtDVal).U32(FlagsOf(rule)).Ranges(rule.validation.ranges);
  WriteTexts(out, rule.validation);
  // Both formulas are written here even when empty, unlike in the future record, which leaves out
  // an empty one.
  out.WriteFormula(EncodeFormula1(target, rule));
  out.WriteFormula(EncodeFormula2(target, rule)).EndRecord();
}

void WriteDVal14(const SheetTarget& target, const Rule& rule) {
  target.env.ThrowIfCancelled();
  const bool hasFormula1 = !rule.formula1.empty();
  const bool hasFormula2 = !rule.formula2.empty();
  const auto& flagsAsRead = rule.validation.formulaFlagsAsRead;
  std::vector<XlsbFormulaBuffer> formulas;
  std::vector<u32> formulaFlags;
  // The index is the formula's place in the validation, not in the vector. If only the second
  // formula exists, it is entry 0 of the vector but takes the flags read for index 1.
  const auto add = [&](XlsbFormulaBuffer formula, size_t index) {
    formulas.push_back(std::move(formula));
    formulaFlags.push_back(flagsAsRead ? (*flagsAsRead)[index] : frt_header::kFormulaFlags);
  };
  if (hasFormula1) add(EncodeFormula1(target, rule), 0);
  if (hasFormula2) add(EncodeFormula2(target, rule), 1);

  auto& out = target.out;
  WriteUidOf(target, rule);
  // The formulas travel in the header, ahead of the flags and texts, which is why they are encoded
  // before the record begins. The flag bits written after it tell which of the two are there.
  WriteFrtHeader(out.BeginRecord(BrtDVal14), rule.validation.ranges, formulas,
                 rule.validation.headerFlagsAsRead, rule.validation.rangeFlagsAsRead, formulaFlags);
  out.U32(
      FlagsOf(rule, kHasFormula1.If(hasFormula1) | kHasFormula2.If(hasFormula2), kOwnedFlags14));
  WriteTexts(out, rule.validation);
  out.EndRecord();
}

}  // namespace

void WriteDataValidations(const SheetTarget& target) {
  const auto count = CountRules(target, /*extended=*/false);
  if (count == 0) return;
  const auto& box = target.sheet.Get<IValidations>().PromptBox();
  const auto& stored = box.standardAsRead;
  // The closed bit follows the host; the other bits come from the flags as read.
  const auto flags = KeepUnowned(stored ? std::optional<u32>(stored->flags) : std::nullopt,
                                 kPromptBoxClosed.Mask(), kPromptBoxClosed.If(box.closed));
  target.out.BeginRecord(BrtBeginDVals).U16(static_cast<u16>(flags)).U32(box.left).U32(box.top);
  target.out.U32(stored ? stored->reserved : 0).U32(count).EndRecord();
  ForEachRule(target, /*extended=*/false, [&](const Rule& rule) { WriteDVal(target, rule); });
  target.out.WriteEmptyRecord(BrtEndDVals);
}

void WriteExtendedDataValidations(const SheetTarget& target) {
  const auto count = CountRules(target, /*extended=*/true);
  if (count == 0) return;
  const auto& promptBox = target.sheet.Get<IValidations>().PromptBox();
  const auto box = promptBox.extendedAsRead.value_or(ValidationPromptBox::Stored());
  // The begin record, the rules and the end record all belong inside the one future block.
  WriteFutureBlock(target.out, frt_product::kExcel2010, [&] {
    WriteFrtHeader(target.out.BeginRecord(BrtBeginDVals14), {}, {}, promptBox.headerFlagsAsRead);
    target.out.U16(box.flags).U32(box.left).U32(box.top).U32(box.reserved).U32(count).EndRecord();
    ForEachRule(target, /*extended=*/true, [&](const Rule& rule) { WriteDVal14(target, rule); });
    target.out.WriteEmptyRecord(BrtEndDVals14);
  });
}

}  // namespace xlsb
