#pragma once

#include <string>

namespace host {

/// Turns the text of a VML part into well-formed XML in UTF-8, without a declaration. Text that is
/// not UTF-8 is read in the encoding that the part declares, or else as Western European. Throws
/// kDamagedPart for a tag that is cut, and kLimitExceeded for elements that are nested too deeply.
std::string RepairVml(std::string_view markup);

}  // namespace host
