// Services that the filter does not import but looks up by name, because more than one module of
// the host can offer them. Only the host's own table is searched: nothing is ever loaded.
#pragma once

#include <memory>

#include "platform/types.h"
#include "sdk/host_api.h"

class ISheet;
class ISheetMetrics;

/// The address of a function, to be cast back to its type.
using EntryAddress = void (*)();

/// Whether the host has a module of that name.
HOST_API bool IsModuleLoaded(WStrView module);

/// Null when there is no such module, or it lacks the name.
HOST_API EntryAddress _XgetprocaddrA(WStrView module, std::string_view name);

/// The name of an entry point, with its type. An entry point may be called on any thread.
template <class Signature>
struct EntryPoint {
  using Function = Signature*;

  std::string_view name;
};

/// The spreadsheet core, which every host has.
inline constexpr WStrView kCoreModule = u"yqcore.dll";

namespace core_entry {

/// The name with every character replaced that may not stand
/// where it does in the name of a sheet.
inline constexpr EntryPoint<WStr(WStrView name)> kValidateSheetName{"_cpl_ValidateSheetNameEx"};

/// The metrics of a sheet, whose rows and columns must not change while they are in use. The first
/// use of an axis looks at all that it holds, so keep the result for as long as a part takes.
inline constexpr EntryPoint<std::unique_ptr<ISheetMetrics>(const ISheet& sheet)> kMeasureSheet{
    "_yqtext_GetxtObject"};

}  // namespace core_entry
