/*
 * Cuts a formula's token bytes and extra data out of a record and runs them through one reusable
 * token pass. Cell formulas are first looked up among those decoded earlier. All bytes are taken
 * before anything is judged, so the cursor ends up behind a rejected formula too.
 */
#include "filter/formula/decoder.h"

#include "filter/core/import_context.h"
#include "filter/formula/repeated_formulas.h"
#include "filter/formula/token_pass.h"

namespace xlsb {
namespace {

/// The most that a 16-bit jump can cross, and four times what the format allows.
constexpr size_t kLongestRgce = 0xFFFF;

// The size differs from cce when the formula is cut short. A length of 65535 still passes, 65536
// does not.
bool IsReadable(ByteView rgce, u32 cce) { return rgce.size() == cce && cce <= kLongestRgce; }

}  // namespace

KXlsbFormulaDecoder::KXlsbFormulaDecoder(KXlsbImportContext& context)
    : pass_(std::make_unique<KTokenPass>(context.References())) {}

KXlsbFormulaDecoder::KXlsbFormulaDecoder(KXlsbImportContext& context, IReferenceBinder& binder)
    : pass_(std::make_unique<KTokenPass>(context.References(),
                                         KRevisionExtraReader(context, binder))) {}

// Defined here because the unique_ptr members need their complete types, which the header only
// declares.
KXlsbFormulaDecoder::~KXlsbFormulaDecoder() = default;

DecodedFormula& KXlsbFormulaDecoder::DecodeParsedFormula(FieldCursor& fields, i32 sheet,
                                                         FormulaSource source) {
  const auto cce = fields.U32();
  const auto rgce = fields.Take(cce);
  const auto rgcb = fields.Take(fields.U32());
  return IsReadable(rgce, cce) ? pass_->Run(rgce, rgcb, sheet, source) : pass_->Reject();
}

DecodedFormula& KXlsbFormulaDecoder::DecodeFrtParsedFormula(FieldCursor& fields, i32 sheet,
                                                            FormulaSource source) {
  // Both lengths come before both byte runs here, so they are read in separate statements that fix
  // the order.
  const auto cce = fields.U32();
  const auto cb = fields.U32();
  const auto rgce = fields.Take(cce);
  const auto rgcb = fields.Take(cb);
  return IsReadable(rgce, cce) ? pass_->Run(rgce, rgcb, sheet, source) : pass_->Reject();
}

const DecodedFormula& KXlsbFormulaDecoder::DecodeCellFormula(FieldCursor& fields, i32 sheet) {
  const auto cce = fields.U32();
  const auto rgce = fields.Take(cce);
  const auto rgcb = fields.Take(fields.U32());
  if (!IsReadable(rgce, cce)) return pass_->Reject();
  // A formula with extra data is one of few.
  if (!rgcb.empty()) return pass_->Run(rgce, rgcb, sheet, FormulaSource::Cell);
  if (!repeats_) repeats_ = std::make_unique<KRepeatedFormulas>();
  // The lookup gets only rgce and the sheet, so a formula whose meaning also depends on extra data
  // must not reach it.
  if (const auto* reused = repeats_->Reuse(rgce, sheet)) return *reused;
  const auto& formula = pass_->Run(rgce, rgcb, sheet, FormulaSource::Cell);
  // Failures are not remembered; a repeated bad formula runs through the pass again and reports
  // its failure anew.
  if (formula) repeats_->Remember(rgce, formula.tokens);
  return formula;
}

}  // namespace xlsb
