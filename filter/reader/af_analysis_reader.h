#pragma once

struct AutoFilter;

namespace xlsb {

class KXlsbRecordReader;

/// Reads the suite's analysis block, which begins with the current record, into `filter`. What lies
/// outside the filter's columns is left out, and a block without its end changes nothing.
void ReadAfAnalysis(KXlsbRecordReader& records, AutoFilter& filter);

}  // namespace xlsb
