/*
 * Tells special names apart by fixed tables and prefixes, and translates between prefixed names
 * and the host's functions. GetBuiltinNameText and FindBuiltinName share one table, whose order
 * gives the numbers. ResolvePrefixedFunctionName takes off the same prefixes that
 * GetPrefixedFunctionName puts on.
 */
#include "filter/formula/name_rules.h"

#include <algorithm>

#include "platform/text.h"
#include "sdk/formulas.h"

namespace xlsb {
namespace {

constexpr WStrView kFuturePrefix = u"_xlfn.";
constexpr WStrView kSuitePrefix = u"_vyxfn.";
constexpr WStrView kWorksheetPrefix = u"_xlws.";
constexpr WStrView kXletaPrefix = u"_xleta.";

// A name's number is its place here plus one, so Print_Area is 7. Reordering the entries would
// renumber them.
constexpr WStrView kBuiltinNames[] = {
    u"Consolidate_Area", u"Auto_Open",       u"Auto_Close",   u"Extract",         u"Database",
    u"Criteria",         u"Print_Area",      u"Print_Titles", u"Recorder",        u"Data_Form",
    u"Auto_Activate",    u"Auto_Deactivate", u"Sheet_Title",  u"_FilterDatabase",
};

constexpr WStrView kToolPakFunctions[] = {
    u"EFFECT",    u"FVSCHEDULE", u"INTRATE",    u"NOMINAL",   u"ODDFPRICE",
    u"ODDFYIELD", u"ODDLPRICE",  u"ODDLYIELD",  u"PRICEDISC", u"RECEIVED",
    u"TBILLEQ",   u"TBILLPRICE", u"TBILLYIELD", u"YIELDDISC", u"YIELDMAT",
};

bool ContainsNoCase(std::span<const WStrView> texts, WStrView text) {
  return std::ranges::any_of(texts, [&](WStrView other) { return EqualsNoCase(text, other); });
}

}  // namespace

WStr GetBuiltinNameText(i32 index) {
  if (index >= 1 && index <= std::ssize(kBuiltinNames)) return WStr(kBuiltinNames[index - 1]);
  return u"_Unknown_BuildIn_Name_" + IntToText(index);
}

std::optional<i32> FindBuiltinName(WStrView name) {
  const auto found = std::ranges::find(kBuiltinNames, name);
  if (found == std::end(kBuiltinNames)) return std::nullopt;
  return static_cast<i32>(found - kBuiltinNames) + 1;
}

bool IsBuiltinName(WStrView name) { return ContainsNoCase(kBuiltinNames, name); }

bool IsAnalysisToolPakPath(WStrView path) {
  // Two letters for the language stand between these.
  constexpr WStrView kStem = u"ANALYSIS\\ATPVBA";
  constexpr WStrView kExtension = u".XLA";
  // That is 15 + 2 + 4 = 21 characters at the end of the path. The size is tested first, since the
  // subtraction below would wrap for a shorter path.
  constexpr size_t kLength = kStem.size() + 2 + kExtension.size();
  return path.size() >= kLength && StartsWithNoCase(path.substr(path.size() - kLength), kStem) &&
         EndsWithNoCase(path, kExtension);
}

bool IsAnalysisToolPakFunction(WStrView name) { return ContainsNoCase(kToolPakFunctions, name); }

bool HasXletaPrefix(WStrView name) { return StartsWithNoCase(name, kXletaPrefix); }
bool HasXlpmPrefix(WStrView name) { return StartsWithNoCase(name, kXlpmPrefix); }

std::optional<FunctionId> ResolvePrefixedFunctionName(const IFormulas& formulas, WStrView name) {
  const bool future = name.starts_with(kFuturePrefix);
  // The case counts here, unlike in HasXletaPrefix: "_XLFN." is no prefix.
  if (!future && !name.starts_with(kSuitePrefix)) return std::nullopt;

  const auto* function = formulas.FindFunction(name);
  // The lookup takes the whole name, and the function found must belong to the family that the
  // prefix names.
  if (!function || !(future ? function->future : function->suite)) return std::nullopt;

  name.remove_prefix((future ? kFuturePrefix : kSuitePrefix).size());
  if (StartsWithNoCase(name, kWorksheetPrefix)) name.remove_prefix(kWorksheetPrefix.size());
  // What remains must be in capitals: "_xlfn.CONCAT" passes, while "_xlfn.Concat" leaves "Concat"
  // and gives none.
  if (ToUpper(name) != name) return std::nullopt;
  return function->id;
}

WStr GetPrefixedFunctionName(const FUNCPROTOTYPE& function) {
  WStr name;
  if (function.future) {
    name = kFuturePrefix;
  } else if (function.suite) {
    name = kSuitePrefix;
  }
  // This prefix comes second, as in "_xlfn._xlws.", which is the order that
  // ResolvePrefixedFunctionName expects.
  if (function.worksheetOnly) name += kWorksheetPrefix;
  return name += function.name;
}

}  // namespace xlsb
