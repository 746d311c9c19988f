// This host is one module, the spreadsheet core.
#include <map>

#include "host/drawing/sheet_metrics.h"
#include "host/workbook/sheet_names.h"
#include "platform/text.h"
#include "sdk/host_modules.h"

namespace {

// Signature is deduced from both arguments, so an entry whose declared type differs from its
// function does not compile. The cast then erases the type, and a caller must cast back to the
// entry's type before the call.
template <class Signature>
std::pair<std::string_view, EntryAddress> Offer(EntryPoint<Signature> entry, Signature* function) {
  return {entry.name, reinterpret_cast<EntryAddress>(function)};
}

}  // namespace

bool IsModuleLoaded(WStrView module) { return EqualsNoCase(module, kCoreModule); }

// Null for another module or an unknown name.
EntryAddress _XgetprocaddrA(WStrView module, std::string_view name) {
  static const std::map<std::string_view, EntryAddress> entries{
      Offer(core_entry::kValidateSheetName, host::ValidateSheetName),
      Offer(core_entry::kMeasureSheet, host::MeasureSheet),
  };
  const auto found = entries.find(name);
  return IsModuleLoaded(module) && found != entries.end() ? found->second : nullptr;
}
