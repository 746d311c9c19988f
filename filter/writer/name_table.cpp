/*
 * Gives each name that the file needs an index and a small record, then writes the records in
 * index order. The constructor hands out the first indexes, BuildNameTable encodes the formulas of
 * the saved names, and Write comes last; names asked for in between are appended. Lookups by host
 * index, by function and by text make a repeated request return the index already given. An index
 * is a place in records_ plus one, so records must not be removed or reordered.
 */
#include "filter/writer/name_table.h"

#include <unordered_set>

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/name_layout.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/formula/encoder.h"
#include "filter/formula/name_rules.h"
#include "filter/writer/writer_env.h"
#include "platform/text.h"
#include "sdk/formulas.h"
#include "sdk/names.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using namespace name_record;

constexpr u32 kPrefixedNameFlags = kHidden.Mask() | kMacro.Mask() | kFuture.Mask();
constexpr u32 kUserFunctionFlags = kFunction.Mask() | kVisualBasic.Mask() | kMacro.Mask();

// A name with another role gets a record only when something asks for its index.
bool IsAlwaysSaved(NameRole role, const WStr& text) {
  return role == NameRole::Defined && !text.empty();
}

u32 FlagsOf(const DefinedName& name) {
  u32 flags = kHidden.If(name.hidden) | kBuiltin.If(IsBuiltinName(name.text)) |
              kFuture.If(name.future) | kMayYieldArray.If(name.mayYieldArray);
  if (name.macro) {
    flags |= kMacro.Mask() | kFunction.If(name.function) | kVisualBasic.If(name.visualBasic) |
             kFunctionGroup.With(name.functionGroup);
  }
  // Bits outside the owned mask come from the flags as read. The mask itself depends on whether
  // the name is a macro.
  return KeepUnowned(name.flagsAsRead, name.macro ? kOwnedOfMacro : kOwned, flags);
}

// With an encoder of its own, since the save's is in the middle of the formula that needs the name.
XlsbFormulaBuffer NameErrorFormula(KXlsbWriterEnv& env) {
  const Token error = ErrorToken{ErrorCode::Name};
  return KXlsbFormulaEncoder(env).Encode({&error, 1}, XlsbFormulaKind::Name);
}

// A macro of the macro project has these in its module.
void WriteMacroHelp(KXlsbRecordWriter& out, u32 flags, const DefinedName& name) {
  // Names made for future functions have the macro flag without the Visual Basic one, so they get
  // these four strings. The UDF names have both flags and get none.
  if (!kMacro.In(flags) || kVisualBasic.In(flags)) return;
  out.WriteXLOptionalWideString(name.unusedTextAsRead)
      .WriteXLOptionalWideString(name.description)
      .WriteXLOptionalWideString(name.helpTopic)
      .WriteXLOptionalWideString(name.lastUnusedTextAsRead);
}

}  // namespace

KNameTable::KNameTable(KXlsbWriterEnv& env)
    : env_(env), names_(env.Book().Get<INames>()), formulas_(env.Book().Get<IFormulas>()) {
  indexesOfHostNames_.resize(names_.Count());
  // Must run before the loop below, so that the functions' names take lower indexes than the
  // defined names that call them.
  AddNamesOfFunctionsInNames();
  for (i32 index = 0; index < names_.Count(); ++index) {
    if (IsAlwaysSaved(names_.RoleOf(index), names_.TextOf(index))) GetNameIndex(index);
  }
}

// A reader that takes the names in order must meet a function's name before its first call.
void KNameTable::AddNamesOfFunctionsInNames() {
  std::unordered_set<FunctionId> named;
  for (i32 index = 0; index < names_.Count(); ++index) {
    const auto& text = names_.TextOf(index);
    if (!IsAlwaysSaved(names_.RoleOf(index), text)) continue;
    // A function whose prefixed name is itself a saved name is left out of the second pass. When
    // its index is asked for, FindOrAddDefinedName can find the host's record by the text if that
    // name has book scope.
    if (const auto id = ResolvePrefixedFunctionName(formulas_, text)) named.insert(*id);
  }
  for (i32 index = 0; index < names_.Count(); ++index) {
    const auto name = names_.At(index);
    for (const auto& token : name.formula) {
      const auto* call = std::get_if<FunctionToken>(&token);
      if (!call || call->callsFirstArgument || named.contains(call->id)) continue;
      const auto* function = formulas_.FindFunction(call->id);
      // A call to a function that FindFunction does not know gets no name here; AddHiddenName
      // makes a UDF name for it if its index is asked for.
      if (function && (function->future || function->suite)) {
        GetFunctionNameIndex(call->id, /*withFormula=*/true);
      }
    }
  }
}

void KNameTable::BuildNameTable() {
  for (i32 index = 0; index < names_.Count(); ++index) {
    if (!IsAlwaysSaved(names_.RoleOf(index), names_.TextOf(index))) continue;
    // Encoding may append records while `record` is held. A deque keeps references to its elements
    // valid through push_back; a vector would not.
    auto& record = records_[GetNameIndex(index) - 1];
    // The formula is fully encoded before SetFormula takes the end of formulaBytes_ as its start,
    // so the bytes of names added meanwhile lie in front of it and do not split it.
    SetFormula(record,
               env_.FormulaEncoder().Encode(names_.At(index).formula, XlsbFormulaKind::Name));
  }
}

void KNameTable::SetFormula(Record& record, const XlsbFormulaBuffer& formula) {
  const auto rgce = formula.rgce.Written();
  const auto rgcb = formula.rgcb.Written();
  // Starts and sizes are kept in 32 bits, so the total is checked before they are narrowed. With
  // 100 bytes stored, 20 of tokens and 8 of extra data give a start of 100, and the next formula
  // starts at 128.
  if (formulaBytes_.size() + rgce.size() + rgcb.size() > UINT32_MAX) Throw(kLimitExceeded);
  record.formulaStart = static_cast<u32>(formulaBytes_.size());
  record.rgceSize = static_cast<u32>(rgce.size());
  record.rgcbSize = static_cast<u32>(rgcb.size());
  formulaBytes_.insert(formulaBytes_.end(), rgce.begin(), rgce.end());
  formulaBytes_.insert(formulaBytes_.end(), rgcb.begin(), rgcb.end());
}

u32 KNameTable::GetNameIndex(i32 hostIndex) {
  // If the book has gained names since the last call, they get 0 here, and the indexes already
  // given stay.
  indexesOfHostNames_.resize(names_.Count());
  if (names_.TextOf(hostIndex).empty()) Throw(kFormulaNotSaved);
  // This reference is held while AddDefinedName runs. The resize in FindOrAddDefinedName does not
  // move the vector, since it already has that size, as long as the book gains no name meanwhile.
  auto& index = indexesOfHostNames_[hostIndex];
  if (index == 0) index = AddDefinedName(hostIndex);
  return index;
}

u32 KNameTable::AddDefinedName(i32 hostIndex) {
  const auto name = names_.At(hostIndex);
  // Mentioned names with these prefixes are looked up by text, so several host names with one text
  // share a record.
  if (name.role != NameRole::Defined && (HasXletaPrefix(name.text) || HasXlpmPrefix(name.text))) {
    return FindOrAddDefinedName(name.text, kPrefixedNameFlags, /*withFormula=*/true);
  }
  // The record starts with an empty formula. BuildNameTable fills it in for defined names only.
  return Append({.flags = FlagsOf(name), .hostIndex = static_cast<u32>(hostIndex)});
}

u32 KNameTable::GetFunctionNameIndex(FunctionId id, bool withFormula) {
  // References into an unordered_map survive a rehash, so `index` may be held while the name is
  // made. `withFormula` counts only on the first call for an id.
  auto& index = indexesOfFunctions_[id];
  if (index == 0) index = AddHiddenName(id, withFormula);
  return index;
}

u32 KNameTable::AddHiddenName(FunctionId id, bool withFormula) {
  const auto* function = formulas_.FindFunction(id);
  if (!function) {
    // Function id 300 gives the text UDF300.
    const auto text = u"UDF" + IntToText(static_cast<u16>(id));
    return FindOrAddDefinedName(text, kUserFunctionFlags, /*withFormula=*/false);
  }
  return FindOrAddDefinedName(GetPrefixedFunctionName(*function),
                              kPrefixedNameFlags | kFunction.Mask(), withFormula);
}

// A name of the book with that text may be the host's or one that the save made.
u32 KNameTable::FindOrAddDefinedName(const WStr& text, u32 flags, bool withFormula) {
  if (const auto made = indexesOfMadeNames_.find(text); made != indexesOfMadeNames_.end()) {
    return made->second;
  }
  if (const auto own = names_.Find(kBookScope, text)) {
    indexesOfHostNames_.resize(names_.Count());
    // An index of 0 means that the host's name has no record yet, and a made name is added
    // instead.
    if (const auto index = indexesOfHostNames_[*own]) return index;
  }
  // The size before the push_back is the place that the text will take, so nothing may add to
  // madeNames_ in between.
  Record record{.flags = flags, .madeName = static_cast<u32>(madeNames_.size())};
  if (withFormula) SetFormula(record, NameErrorFormula(env_));
  madeNames_.push_back(text);
  const auto index = Append(record);
  indexesOfMadeNames_.emplace(text, index);
  return index;
}

u32 KNameTable::Append(Record record) {
  records_.push_back(record);
  return static_cast<u32>(records_.size());
}

void KNameTable::Write(KXlsbRecordWriter& out) const {
  const ByteView formulas(formulaBytes_);
  for (const auto& record : records_) {
    // Tokens and extra data lie side by side but go out as two blobs. A record without a formula
    // writes both empty.
    const auto writeFormula = [&] {
      out.WriteU32Blob(formulas.subspan(record.formulaStart, record.rgceSize));
      out.WriteU32Blob(formulas.subspan(record.formulaStart + record.rgceSize, record.rgcbSize));
    };
    // A made name has no host entry to draw on, so it gets no shortcut key, no sheet and no
    // comment.
    if (record.hostIndex == kNone) {
      out.BeginRecord(BrtName).U32(record.flags).U8(0).I32(kNoSheetIndex);
      out.WriteXLWideString(madeNames_[record.madeName]);
      writeFormula();
      out.WriteXLOptionalWideString(std::nullopt);
      WriteMacroHelp(out, record.flags, {});
      out.EndRecord();
      continue;
    }
    const auto name = names_.At(static_cast<i32>(record.hostIndex));
    out.BeginRecord(BrtName).U32(record.flags).U8(name.shortcutKey);
    out.I32(name.scope < 0 ? kNoSheetIndex : name.scope);
    out.WriteXLWideString(name.text);
    writeFormula();
    out.WriteXLOptionalWideString(name.comment);
    WriteMacroHelp(out, record.flags, name);
    out.EndRecord();
  }
}

}  // namespace xlsb
