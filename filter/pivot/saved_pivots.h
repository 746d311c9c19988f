// Which pivot tables and slicers a save writes. What refers to one that is not written must be left
// out too, or the file would not open.
#pragma once

#include <map>
#include <set>
#include <span>
#include <unordered_map>

#include "platform/types.h"

class IBook;
class ISheet;
class OpenXmlPart;
struct PivotCache;
struct PivotTable;
struct SlicerCache;

namespace xlsb {

class KXlsbWriterEnv;

/// What the pivot and slicer writers of one save have written, for the parts that refer to it.
struct SavedPivots {
  struct Cache {
    bool usedByTable = false;

    /// What pivot tables know it by.
    u32 id = 0;

    /// What slicers know it by; 0 when none does.
    u32 extensionId = 0;
    OpenXmlPart* part = nullptr;
  };

  /// Enters the caches that a pivot table or a saved slicer cache uses, with their ids.
  void CollectPivotTables(const IBook& book);

  /// By the host's index.
  std::map<u32, Cache> caches;

  /// The ids by which their sheets know them.
  std::unordered_map<const PivotTable*, WStr> tableRelationshipIds;

  std::vector<OpenXmlPart*> pivotSlicerCaches;
  std::vector<OpenXmlPart*> tableSlicerCaches;

 private:
  /// Those that the caches had in the file where they are unique, and the first free ones else.
  void AssignIds(std::span<const PivotCache> models, const std::set<u32>& sliced);
};

/// The id of a field's number format, which the styles part will define; 0 for none.
u32 PivotNumberFormatId(KXlsbWriterEnv& env, WStrView text);

/// Whether the book has the pivot cache or the table that the slicer cache filters.
bool IsSlicerCacheSaved(const IBook& book, const SlicerCache& cache);

/// Whether the sheet has a slicer of that name whose cache is saved.
bool IsSlicerSaved(const ISheet& sheet, WStrView name);

/// Whether a chart's pivot source, such as "[Book.xlsb]Sheet1!PivotTable1", names a pivot table of
/// the book. The name of the file is not compared.
bool IsPivotSourceSaved(const IBook& book, WStrView source);

}  // namespace xlsb
