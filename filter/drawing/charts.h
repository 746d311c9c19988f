// Chart parts, and what ties a chart to the book's cells and pivot tables.
#pragma once

#include "sdk/chart.h"

namespace xlsb {

class KXlsbWriteDrawingHelper;
class KXlsxDrawingHelper;

/// The chart of a part, with its references compiled. Null for one that is malformed, which the
/// host then carries as it is, and for one that is reached from its own shapes.
std::shared_ptr<chart::KCTChart> ReadChartPart(OpenXmlPart& part, KXlsxDrawingHelper& helper);

/// Binds each pivot chart to its table, or makes it a plain chart when the book has no such table.
/// For when every sheet has been read.
void ValidateChartPivotSources(KXlsxDrawingHelper& helper);

/// Writes a chart into a new part, which the helper then knows it by.
void ExportChart(chart::KCTChart& chart, KXlsbWriteDrawingHelper& helper);

}  // namespace xlsb
