// The names that have a meaning of their own: built-in names, and those that stand for functions.
#pragma once

#include <optional>

#include "sdk/function_id.h"

struct FUNCPROTOTYPE;
class IFormulas;

namespace xlsb {

/// The path of the book that stands for every add-in.
inline constexpr WStrView kAddInBookPath = u"\u3A01";

/// Begins the name of a parameter of LET or LAMBDA.
inline constexpr WStrView kXlpmPrefix = u"_xlpm.";

/// The built-in names are numbered from 1 to 14; any other index gives a made-up text.
WStr GetBuiltinNameText(i32 index);

/// The index of the built-in name that is spelt exactly so.
std::optional<i32> FindBuiltinName(WStrView name);

/// Without regard to case.
bool IsBuiltinName(WStrView name);

bool IsAnalysisToolPakPath(WStrView path);

/// One of the ToolPak's functions that the host lacks.
bool IsAnalysisToolPakFunction(WStrView name);

/// A function that is passed as a value: "_xleta.SUM".
bool HasXletaPrefix(WStrView name);
bool HasXlpmPrefix(WStrView name);

/// The host's function that a name such as "_xlfn.CONCAT" stands for.
std::optional<FunctionId> ResolvePrefixedFunctionName(const IFormulas& formulas, WStrView name);

/// The name that stands for a function without a number.
WStr GetPrefixedFunctionName(const FUNCPROTOTYPE& function);

}  // namespace xlsb
