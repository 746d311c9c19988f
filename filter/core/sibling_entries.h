#pragma once

#include <optional>

#include "sdk/host_modules.h"

namespace xlsb {

/// The entry points of the host that are found by name. All come from one module.
struct SiblingEntryTable {
  decltype(core_entry::kValidateSheetName)::Function validateSheetName = nullptr;
  decltype(core_entry::kMeasureSheet)::Function measureSheet = nullptr;
};

/// Where the table is looked up: in the host's modules, unless a test has others.
struct ModuleDirectory {
  bool (*isLoaded)(WStrView module) = IsModuleLoaded;
  EntryAddress (*find)(WStrView module, std::string_view name) = _XgetprocaddrA;
};

/// From the spreadsheet core, or else from the first of its siblings that has every name. None when
/// no module has, or there is no core.
std::optional<SiblingEntryTable> LoadSiblingEntryTable(const ModuleDirectory& modules = {});

/// Loaded once for the process. Throws E_FAIL when that has failed.
const SiblingEntryTable& GetSiblingEntryTable();

}  // namespace xlsb
