#pragma once

#include <optional>

#include "platform/types.h"

class WorkbookPart;

namespace xlsb {

class KXlsbImportContext;

/// Enters the file's data types and entities in the host. For each entity of the file the result
/// has its place there; none when it is malformed or the host has refused its data type.
std::vector<std::optional<u32>> ReadDataTypes(const WorkbookPart& workbook,
                                              KXlsbImportContext& context);

}  // namespace xlsb
