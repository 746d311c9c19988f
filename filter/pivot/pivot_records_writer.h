#pragma once

class IBook;
class OpenXmlPart;
struct PivotCache;

namespace xlsb {

/// Whether the cache is saved with a records part. Without its rows at hand it is saved as a cache
/// that keeps no data, since the count of its rows must not disagree with the rows written.
bool SavesRecords(const PivotCache& cache);

/// Whether the records part that the host has kept is saved as it is, instead of its rows.
bool SavesKeptPart(const IBook& book, const PivotCache& cache);

/// Fills the cache's records part. Throws E_FAIL when the host cannot give every value: the rows
/// are still only in the file that was opened, or one does not match the fields.
void WritePivotCacheRecords(const IBook& book, const PivotCache& cache, OpenXmlPart& part);

}  // namespace xlsb
