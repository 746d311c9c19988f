#pragma once

#include <memory>

#include "sdk/sheet_metrics.h"

class ISheet;

namespace host {

/// What the filter finds as core_entry::kMeasureSheet.
std::unique_ptr<ISheetMetrics> MeasureSheet(const ISheet& sheet);

}  // namespace host
