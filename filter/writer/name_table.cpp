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

bool IsAlwaysSaved(const DefinedName& name) {
  return name.role == NameRole::Defined && !name.text.empty();
}

u32 FlagsOf(const DefinedName& name) {
  u32 flags = kHidden.If(name.hidden) | kBuiltin.If(IsBuiltinName(name.text)) |
              kFuture.If(name.future) | kMayYieldArray.If(name.mayYieldArray);
  if (name.macro) {
    flags |= kMacro.Mask() | kFunction.If(name.function) | kVisualBasic.If(name.visualBasic) |
             kFunctionGroup.With(name.functionGroup);
  }
  return KeepUnowned(name.flagsAsRead, name.macro ? kOwnedOfMacro : kOwned, flags);
}

// With an encoder of its own, since the save's is in the middle of the formula that needs the name.
XlsbFormulaBuffer NameErrorFormula(KXlsbWriterEnv& env) {
  const Token error = ErrorToken{ErrorCode::Name};
  return KXlsbFormulaEncoder(env).Encode({&error, 1}, XlsbFormulaKind::Name);
}

// An empty text stays apart from none.
void WriteText(KXlsbRecordWriter& out, const std::optional<WStr>& text) {
  if (text) {
    out.WriteXLWideString(*text);
  } else {
    out.WriteXLNullableWideString({});
  }
}

}  // namespace

KNameTable::KNameTable(KXlsbWriterEnv& env)
    : env_(env), names_(env.Book().Get<INames>()), formulas_(env.Book().Get<IFormulas>()) {
  AddNamesOfFunctionsInNames();
  for (i32 index = 0; index < names_.Count(); ++index) {
    if (IsAlwaysSaved(names_.At(index))) GetNameIndex(index);
  }
}

// A reader that takes the names in order must meet a function's name before its first call.
void KNameTable::AddNamesOfFunctionsInNames() {
  std::unordered_set<FunctionId> named;
  for (i32 index = 0; index < names_.Count(); ++index) {
    const auto& name = names_.At(index);
    if (!IsAlwaysSaved(name)) continue;
    if (const auto id = ResolvePrefixedFunctionName(formulas_, name.text)) named.insert(*id);
  }
  for (i32 index = 0; index < names_.Count(); ++index) {
    for (const auto& token : names_.At(index).formula) {
      const auto* call = std::get_if<FunctionToken>(&token);
      if (!call || call->callsFirstArgument || named.contains(call->id)) continue;
      const auto* function = formulas_.FindFunction(call->id);
      if (function && (function->future || function->suite)) {
        GetFunctionNameIndex(call->id, /*withFormula=*/true);
      }
    }
  }
}

void KNameTable::BuildNameTable() {
  for (i32 index = 0; index < names_.Count(); ++index) {
    const auto& name = names_.At(index);
    if (!IsAlwaysSaved(name)) continue;
    auto& record = records_[GetNameIndex(index) - 1];
    record.formula = env_.FormulaEncoder().Encode(name.formula, XlsbFormulaKind::Name);
  }
}

const DefinedName& KNameTable::HostName(i32 hostIndex) const { return names_.At(hostIndex); }

u32 KNameTable::GetNameIndex(i32 hostIndex) {
  indexesOfHostNames_.resize(names_.Count());
  if (HostName(hostIndex).text.empty()) Throw(kFormulaNotSaved);
  auto& index = indexesOfHostNames_[hostIndex];
  if (index == 0) index = AddDefinedName(hostIndex);
  return index;
}

u32 KNameTable::AddDefinedName(i32 hostIndex) {
  const auto& name = HostName(hostIndex);
  if (name.role != NameRole::Defined && (HasXletaPrefix(name.text) || HasXlpmPrefix(name.text))) {
    return FindOrAddDefinedName(name.text, kPrefixedNameFlags, /*withFormula=*/true);
  }
  return Append({.flags = FlagsOf(name),
                 .sheetIndex = name.scope < 0 ? kNoSheetIndex : name.scope,
                 .name = name.text,
                 .comment = name.comment,
                 .shortcutKey = name.shortcutKey,
                 .description = name.description,
                 .helpTopic = name.helpTopic});
}

u32 KNameTable::GetFunctionNameIndex(FunctionId id, bool withFormula) {
  auto& index = indexesOfFunctions_[id];
  if (index == 0) index = AddHiddenName(id, withFormula);
  return index;
}

u32 KNameTable::AddHiddenName(FunctionId id, bool withFormula) {
  const auto* function = formulas_.FindFunction(id);
  if (!function) {
    const auto text = u"UDF" + IntToText(static_cast<u16>(id));
    return FindOrAddDefinedName(text, kUserFunctionFlags, /*withFormula=*/false);
  }
  return FindOrAddDefinedName(GetPrefixedFunctionName(*function),
                              kPrefixedNameFlags | kFunction.Mask(), withFormula);
}

u32 KNameTable::FindOrAddDefinedName(const WStr& text, u32 flags, bool withFormula) {
  const auto found = bookLevelIndexes_.find(text);
  if (found != bookLevelIndexes_.end()) return found->second;
  return Append(
      {flags, kNoSheetIndex, text, withFormula ? NameErrorFormula(env_) : XlsbFormulaBuffer()});
}

u32 KNameTable::Append(KXlsbNameRecord record) {
  const auto index = static_cast<u32>(records_.size() + 1);
  if (record.sheetIndex == kNoSheetIndex) bookLevelIndexes_.emplace(record.name, index);
  records_.push_back(std::move(record));
  return index;
}

void KNameTable::Write(KXlsbRecordWriter& out) const {
  for (const auto& record : records_) {
    out.BeginRecord(BrtName).U32(record.flags).U8(record.shortcutKey).I32(record.sheetIndex);
    out.WriteXLWideString(record.name);
    out.WriteFormula(record.formula);
    WriteText(out, record.comment);
    // A macro of the macro project has these in its module.
    if (kMacro.In(record.flags) && !kVisualBasic.In(record.flags)) {
      out.WriteXLNullableWideString({});
      WriteText(out, record.description);
      WriteText(out, record.helpTopic);
      out.WriteXLNullableWideString({});
    }
    out.EndRecord();
  }
}

}  // namespace xlsb
