#pragma once

#include <map>

#include "filter/revision/header_records.h"

class OpenXmlPart;
class SpreadsheetDocument;

namespace xlsb {

/// The headers of the file that a book is saved from, for the sake of its logs.
class CachedRevisionHeaderList {
 public:
  CachedRevisionHeaderList() = default;

  /// Reads the headers through the one with the GUID `last`. The document is borrowed, and may lack
  /// a history. A failure is thrown.
  CachedRevisionHeaderList(SpreadsheetDocument& source, const GUID& last);

  /// Null when there is none.
  const HeaderEntry* Find(const GUID& header) const;
  OpenXmlPart* GetRevisionLogPartByName(WStrView relationshipId) const;

 private:
  OpenXmlPart* headers_ = nullptr;
  std::map<GUID, HeaderEntry> entries_;
};

}  // namespace xlsb
