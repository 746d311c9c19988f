// The numbers by which a file names functions (Ftab) and macro commands (Cetab), and the host's
// ids for them. Everything here is constant and may be used from any thread.
#pragma once

#include "sdk/token.h"

namespace xlsb {

struct BiffFunction {
  u16 number = 0;
  bool isCommand = false;

  auto operator<=>(const BiffFunction&) const = default;
};

inline constexpr BiffFunction kIfFunction{1};
inline constexpr BiffFunction kChooseFunction{100};
inline constexpr BiffFunction kIfErrorFunction{480};

/// Its first operand names the function that is called.
inline constexpr BiffFunction kUserDefinedFunction{255};

/// Empty for a number past the catalogue.
WStrView GetFunctionName(BiffFunction function);

/// By its name in capitals.
std::optional<BiffFunction> FindBiffFunction(WStrView name);

/// Whether the catalogue knows the function's arguments.
bool IsDefinedFunction(BiffFunction function);

/// Set for the functions that a file calls without an argument count.
std::optional<u8> GetFixedArgumentCount(BiffFunction function);

/// False for a count that a file cannot state or that leaves the call without a meaning.
bool AcceptsArgumentCount(BiffFunction function, size_t count);

OperandClass GetFunctionReturnClass(BiffFunction function);
bool IsVolatileFunction(BiffFunction function);

/// None for a function that the host lacks.
std::optional<FunctionId> LookupHostFunctionId(BiffFunction function);

/// None for a function that a file knows only by name.
std::optional<BiffFunction> MapHostFunctionId(FunctionId id);

}  // namespace xlsb
