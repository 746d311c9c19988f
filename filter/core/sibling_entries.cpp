/*
 * Finds the host's entry points by name, trying the candidate modules in order and taking the
 * first that has them all. A table is never put together from two modules. GetSiblingEntryTable
 * keeps the outcome for the process.
 */
#include "filter/core/sibling_entries.h"

#include "platform/result.h"

namespace xlsb {
namespace {

constexpr WStrView kCandidates[] = {kCoreModule, u"gravlet", u"yqexportpdf"};

std::optional<SiblingEntryTable> ResolveSiblingEntries(const ModuleDirectory& modules,
                                                       WStrView module) {
  bool complete = true;
  const auto resolve = [&]<class Signature>(EntryPoint<Signature> entry) {
    const auto address = modules.find(module, entry.name);
    // Once false it stays false, so a name found later cannot hide an earlier miss.
    complete = complete && address;
    return reinterpret_cast<Signature*>(address);
  };
  const SiblingEntryTable table{resolve(core_entry::kValidateSheetName),
                                resolve(core_entry::kMeasureSheet)};
  return complete ? std::optional(table) : std::nullopt;
}

}  // namespace

std::optional<SiblingEntryTable> LoadSiblingEntryTable(const ModuleDirectory& modules) {
  // Without the core the siblings are not even tried.
  if (!modules.isLoaded(kCoreModule)) return std::nullopt;
  for (const auto module : kCandidates) {
    if (const auto table = ResolveSiblingEntries(modules, module)) return table;
  }
  return std::nullopt;
}

const SiblingEntryTable& GetSiblingEntryTable() {
  // An empty outcome is kept as well: later calls throw without searching again.
  static const auto table = LoadSiblingEntryTable();
  if (!table) Throw(E_FAIL);
  return *table;
}

}  // namespace xlsb
