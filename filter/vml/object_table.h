// A sheet keeps its objects in two places: as records and parts, and as shapes of its VML part.
// They meet here, by shape id. On open the sheet's records fill the table and the VML import looks
// into it; on save the VML export fills it and the parts and records are written from it.
#pragma once

#include <unordered_map>

#include "sdk/embedded_object.h"

namespace xlsb {

struct OleObjectRecord {
  u32 shapeId = 0;
  WStr relId;
};

struct ActiveXRecord {
  u32 shapeId = 0;
  WStr name;
  WStr relId;
};

class KIOObjTable {
 public:
  void AddOleObject(OleObjectRecord record) { oleObjects_.push_back(std::move(record)); }
  void AddActiveX(ActiveXRecord record) { activeXControls_.push_back(std::move(record)); }

 private:
  std::vector<OleObjectRecord> oleObjects_;
  std::vector<ActiveXRecord> activeXControls_;
};

}  // namespace xlsb
