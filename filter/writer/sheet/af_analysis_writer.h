#pragma once

struct AfAnalysis;

namespace xlsb {

class KXlsbRecordWriter;

/// Writes the suite's private block near the end of an autofilter.
void WriteAnalysis(KXlsbRecordWriter& out, const AfAnalysis& analysis);

}  // namespace xlsb
