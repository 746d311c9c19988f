// A sheet keeps its objects in two places: as records and parts, and as shapes of its VML part.
// They meet here, by shape id. On open the sheet's records fill the table and the VML import looks
// into it; on save the VML export fills it and the parts and records are written from it.
#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>

#include "sdk/embedded_object.h"
#include "sdk/form_control.h"
#include "sdk/vml_client_data.h"

struct Media;

namespace xlsb {

struct OleObjectRecord {
  u32 shapeId = 0;
  WStr progId;
  DrawingAspect aspect = DrawingAspect::Content;
  bool autoLoad = false;
  std::optional<u16> flagsAsRead;
  std::optional<u32> updateModeAsRead;
  std::optional<u32> place;

  /// An object has either a link or a part.
  std::optional<ObjectLink> link;
  WStr relId;

  // On save: the content of the part, and the preview.
  Bytes data;
  EmbeddedFileType fileType;
  const Media* picture = nullptr;
};

struct ActiveXRecord {
  u32 shapeId = 0;
  WStr name;
  WStr relId;

  // What the control's part holds.
  WStr classId;
  WStr license;
  Persistence persistence = Persistence::StreamInit;
  std::optional<WStr> persistenceWord;
  PropertyBag properties;

  /// The content of its binary part: a compound file, or a class id and a stream.
  std::optional<Bytes> binary;

  /// Its part could not be read whole, so the control is left out.
  bool damaged = false;

  const Media* picture = nullptr;
};

/// A form control has no record in the sheet's part, and on open the VML tells all of it.
struct FormControlRecord {
  WStr objectType;
  vml::KVmlControlData settings;

  /// The part as read, for a control that is still the one it was read with.
  std::shared_ptr<const ControlPropertiesAsRead> propertiesAsRead;
};

/// The records of one kind, in the order of adding. Of two with one id, the first is found.
template <class Record>
class ObjectList {
 public:
  void Add(Record record) {
    indexes_.emplace(record.shapeId, records_.size());
    records_.push_back(std::move(record));
  }

  /// Null when there is none.
  const Record* Find(u32 shapeId) const {
    const auto found = indexes_.find(shapeId);
    return found == indexes_.end() ? nullptr : &records_[found->second];
  }

  std::span<Record> All() { return records_; }
  size_t Size() const { return records_.size(); }

 private:
  std::vector<Record> records_;
  std::unordered_map<u32, size_t> indexes_;
};

class KIOObjTable {
 public:
  void AddOleObject(OleObjectRecord record) { oleObjects_.Add(std::move(record)); }
  void AddActiveX(ActiveXRecord record) { activeXControls_.Add(std::move(record)); }
  void SetFormControl(FormControlRecord record) { formControls_.push_back(std::move(record)); }

  const OleObjectRecord* FindOleObject(u32 shapeId) const { return oleObjects_.Find(shapeId); }
  const ActiveXRecord* FindActiveX(u32 shapeId) const { return activeXControls_.Find(shapeId); }

  std::span<OleObjectRecord> OleObjects() { return oleObjects_.All(); }
  size_t OleObjectCount() const { return oleObjects_.Size(); }

  /// Those that were read in the order of reading; those made here follow, in the order of adding.
  std::vector<const OleObjectRecord*> OleObjectsInSheetOrder() {
    std::vector<const OleObjectRecord*> objects;
    for (const auto& object : OleObjects()) objects.push_back(&object);
    std::ranges::stable_sort(objects, std::less{}, [](const OleObjectRecord* object) {
      return object->place.value_or(std::numeric_limits<u32>::max());
    });
    return objects;
  }
  std::span<ActiveXRecord> ActiveXControls() { return activeXControls_.All(); }

  /// A sheet lists its controls from the last made to the first: by their ids, downwards.
  std::vector<ActiveXRecord*> ActiveXControlsInSheetOrder() {
    std::vector<ActiveXRecord*> controls;
    for (auto& control : ActiveXControls()) controls.push_back(&control);
    std::ranges::stable_sort(controls, std::greater{}, &ActiveXRecord::shapeId);
    return controls;
  }
  std::span<FormControlRecord> FormControls() { return formControls_; }

 private:
  ObjectList<OleObjectRecord> oleObjects_;
  ObjectList<ActiveXRecord> activeXControls_;
  std::vector<FormControlRecord> formControls_;
};

}  // namespace xlsb
