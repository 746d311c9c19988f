// The functions that the host knows.
#pragma once

#include "sdk/formulas.h"

namespace host {

struct ClassicFunction {
  u16 id;
  WStrView name;
  u8 maxArguments;
};

std::span<const ClassicFunction> ClassicFunctions();

/// As IFormulas::FindFunction.
const FUNCPROTOTYPE* FindPrototype(FunctionId id);
const FUNCPROTOTYPE* FindPrototype(WStrView name);

/// A function or parameter as a user knows it: SORT for "_xlfn._xlws.SORT".
WStrView WithoutStoragePrefixes(WStrView name);

}  // namespace host
