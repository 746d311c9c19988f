/*
 * Gathers the raw records of defined names and turns them into host names in two passes. Offer
 * stores the record bytes, Register parses each one and adds its name without a formula, and
 * CompileFormulas walks the same records again to decode the formulas. The passes are tied by
 * position: entry i of hostIndexes_ is the host's index for record i, so Register has to run first
 * and neither list may be reordered in between.
 */
#include "filter/reader/defined_names_reader.h"

#include "filter/core/biff12/name_layout.h"
#include "filter/core/import_context.h"
#include "filter/formula/decoder.h"
#include "filter/formula/name_rules.h"
#include "filter/formula/reference_resolver.h"
#include "sdk/slicers.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using namespace name_record;

// A negative index means the whole book. One past the last sheet falls back to sheet 0: with three
// sheets, 2 stays 2 and 3 becomes 0.
i32 ScopeOf(i32 sheetIndex, const IBook& book) {
  if (sheetIndex < 0) return kBookScope;
  return sheetIndex < book.SheetCount() ? sheetIndex : 0;
}

void ApplyFlags(u32 flags, DefinedName& name) {
  name.hidden = kHidden.In(flags);
  name.future = kFuture.In(flags);
  name.mayYieldArray = kMayYieldArray.In(flags);
  name.macro = kMacro.In(flags);
  if (!name.macro) return;

  name.function = kFunction.In(flags);
  name.visualBasic = kVisualBasic.In(flags);
  const auto group = kFunctionGroup.In<u16>(flags);
  name.functionGroup = group <= kLastGroup ? group : kUserDefinedGroup;
}

// What the wizard shows of a macro follows the formula and the comment, which wait for the names.
void ReadMacroHelp(FieldCursor fields, DefinedName& name) {
  // The cursor is a copy, so reading ahead here leaves the caller's own cursor at the formula.
  fields.Skip(fields.U32());          // the formula's tokens
  fields.Skip(fields.U32());          // and its extra data
  fields.ReadXLNullableWideString();  // the comment
  auto unused = fields.ReadXLNullableWideString();
  auto description = fields.ReadXLNullableWideString();
  auto helpTopic = fields.ReadXLNullableWideString();
  // These three texts are kept together or not at all. The last one is tested by itself, so a
  // record that ends before it still keeps them.
  if (fields.Overran()) return;
  name.unusedTextAsRead = std::move(unused);
  name.description = std::move(description);
  name.helpTopic = std::move(helpTopic);
  auto lastUnused = fields.ReadXLNullableWideString();
  if (!fields.Overran()) name.lastUnusedTextAsRead = std::move(lastUnused);
}

}  // namespace

bool KDefinedNamesReader::Offer(const KXlsbRecordReader& records) {
  if (records.Type() != BrtName) return false;
  context_.ThrowIfCancelled();
  records_.Add(records.Data());
  return true;
}

DefinedName KDefinedNamesReader::ReadName(FieldCursor& fields) const {
  DefinedName name;
  const auto flags = fields.U32();
  ApplyFlags(flags, name);
  name.flagsAsRead = flags;
  name.shortcutKey = fields.U8();
  name.scope = ScopeOf(fields.I32(), context_.Book());
  name.text = fields.ReadXLWideString();
  if (HasXlpmPrefix(name.text)) name.text.replace(0, kXlpmPrefix.size(), kXlpmPrefix);
  if (name.macro) ReadMacroHelp(fields, name);
  return name;
}

void KDefinedNamesReader::Register() {
  auto& names = context_.Book().Get<INames>();
  auto& references = context_.References();
  hostIndexes_.reserve(records_.Size());
  for (size_t i = 0; i < records_.Size(); ++i) {
    FieldCursor fields(records_[i]);
    auto name = ReadName(fields);
    const auto function = ResolvePrefixedFunctionName(references.Formulas(), name.text);
    // A name that resolves to a prefixed function is hidden whatever its own flag says.
    if (function) name.hidden = true;
    const auto* slicerCache = context_.Book().Get<ISlicerCaches>().Find(name.text);
    // A cache that is found counts only if its name is spelled exactly like this one.
    name.slicerCache = slicerCache && slicerCache->name == name.text;
    hostIndexes_.push_back(names.Add(std::move(name)));
    references.AddDefinedName(hostIndexes_.back(), function);
  }
}

void KDefinedNamesReader::CompileFormulas() {
  auto& names = context_.Book().Get<INames>();
  KXlsbFormulaDecoder decoder(context_);
  for (size_t i = 0; i < hostIndexes_.size(); ++i) {
    FieldCursor fields(records_[i]);
    // Parsed again only to move the cursor to the formula; the result is dropped.
    ReadName(fields);
    const auto& formula = decoder.DecodeParsedFormula(fields, kNoSheet, FormulaSource::Name);
    names.SetFormula(hostIndexes_[i], formula.tokens);
    // With fewer than four bytes left there is no room for the comment's length, so the name gets
    // no comment.
    if (fields.Left() >= sizeof(u32))
      names.SetComment(hostIndexes_[i], fields.ReadXLNullableWideString());
  }
  records_.Clear();
  hostIndexes_ = {};
}

}  // namespace xlsb
