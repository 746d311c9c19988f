/*
 * Translates between a file's function numbers, their names and the host's ids. Lookups by number
 * index the constant tables directly, which relies on each row standing at its own number. Lookups
 * by name or host id use two maps built once from the same tables. Functions and commands are
 * numbered separately, so the row finders check isCommand and at most one of them finds a row.
 */
#include "filter/formula/catalogue.h"

#include <unordered_map>

#include "filter/formula/catalogue_tables.h"

namespace xlsb {
namespace {

const FtabEntry* FunctionRow(BiffFunction function) {
  const auto table = FunctionTable();
  return !function.isCommand && function.number < table.size() ? &table[function.number] : nullptr;
}

const CetabEntry* CommandRow(BiffFunction function) {
  const auto table = CommandTable();
  return function.isCommand && function.number < table.size() ? &table[function.number] : nullptr;
}

/// Indexed by the host's id.
using HostIdToBiffNumberMap = std::vector<std::optional<BiffFunction>>;

struct InverseMaps {
  // The order decides clashes: for a shared name the first entry stays, so the function wins,
  // while for a shared host id the later one overwrites it, so the command wins.
  InverseMaps() {
    for (const auto& row : FunctionTable()) Add({row.number, false}, row.name, row.hostId);
    for (const auto& row : CommandTable()) Add({row.number, true}, row.name, row.hostId);
  }

  void Add(BiffFunction function, WStrView name, u16 hostId) {
    byName.emplace(name, function);
    if (hostId == kNoHostId) return;
    // Grows just far enough: id 5 in an empty vector makes six slots, of which 0 to 4 stay empty
    // until a row fills them.
    if (hostId >= byHostId.size()) byHostId.resize(hostId + 1);
    byHostId[hostId] = function;
  }

  std::unordered_map<WStrView, BiffFunction> byName;
  HostIdToBiffNumberMap byHostId;
};

const InverseMaps& Inverse() {
  // Built at the first call; the language guarantees that threads arriving together wait for a
  // single construction.
  static const InverseMaps maps;
  return maps;
}

}  // namespace

WStrView GetFunctionName(BiffFunction function) {
  if (const auto* row = FunctionRow(function)) return row->name;
  if (const auto* row = CommandRow(function)) return row->name;
  return {};
}

std::optional<BiffFunction> FindBiffFunction(WStrView name) {
  const auto& byName = Inverse().byName;
  const auto found = byName.find(name);
  if (found == byName.end()) return std::nullopt;
  return found->second;
}

bool IsDefinedFunction(BiffFunction function) {
  const auto* row = FunctionRow(function);
  // An undefined function number still has a row, so the row alone proves nothing; for a command
  // it does.
  return row ? row->maxArguments != kUndefined : CommandRow(function) != nullptr;
}

std::optional<u8> GetFixedArgumentCount(BiffFunction function) {
  const auto* row = FunctionRow(function);
  // An undefined row has a maximum of -1, which no unsigned minimum equals, so it never counts as
  // fixed.
  if (!row || row->minArguments != row->maxArguments) return std::nullopt;
  return row->minArguments;
}

bool AcceptsArgumentCount(BiffFunction function, size_t count) {
  if (const auto fixed = GetFixedArgumentCount(function)) return count == *fixed;
  const bool needsArgument =
      function == kIfFunction || function == kChooseFunction || function == kUserDefinedFunction;
  // A count must fit in one byte. Without a fixed count, 255 passes and 256 fails; 0 passes except
  // for the three functions above.
  return count <= UINT8_MAX && (count > 0 || !needsArgument);
}

OperandClass GetFunctionReturnClass(BiffFunction function) {
  const auto* row = FunctionRow(function);
  return row ? row->returnClass : OperandClass::Value;
}

bool IsVolatileFunction(BiffFunction function) {
  const auto* row = FunctionRow(function);
  return row && row->isVolatile;
}

std::optional<FunctionId> LookupHostFunctionId(BiffFunction function) {
  u16 id = kNoHostId;
  if (const auto* row = FunctionRow(function)) id = row->hostId;
  if (const auto* row = CommandRow(function)) id = row->hostId;
  if (id == kNoHostId) return std::nullopt;
  return FunctionId{id};
}

std::optional<BiffFunction> MapHostFunctionId(FunctionId id) {
  const auto& byHostId = Inverse().byHostId;
  const auto index = static_cast<size_t>(id);
  // An id within the vector may still hit an empty slot, which gives none just like an id past the
  // end.
  return index < byHostId.size() ? byHostId[index] : std::nullopt;
}

}  // namespace xlsb
