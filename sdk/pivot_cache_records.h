// An open does not read the rows of pivot caches. The host asks for them afterwards, through an
// object of the filter's.
#pragma once

#include "platform/stream.h"
#include "sdk/host_api.h"
#include "sdk/pivot_value.h"

class IKFilterEventNotify;
struct FilterMedium;

struct PivotFieldKind {
  PivotValueTypes types;

  /// The rows hold indexes into the field's shared items.
  bool isIndex = false;
};

/// Receives rows, value by value. An exception ends the load with its code.
class IPivotCacheRecordSink : public Interface {
 public:
  virtual void BeginRecord() = 0;
  virtual void AddValue(PivotValue value) = 0;
  virtual void AddIndex(u32 index) = 0;
  virtual void EndRecord() = 0;

  /// Of the field that the next value belongs to.
  virtual PivotFieldKind GetNextFieldKind() const = 0;
};

/// The records of the caches of one file. The package is opened at the first call that needs it and
/// stays open until Init or the last Release, so that every cache of a file costs one open. A call
/// gives E_FAIL when the file has no such records.
class IPivotCacheRecords : public IUnknown {
 public:
  static constexpr GUID kIid = "15390D93-FC56-4F94-9934-3F7055CAB62E"_guid;

  /// For CreateYQObject.
  static constexpr GUID kClassId = "35AD8C7C-2E41-4C2C-97D9-AEE08E813590"_guid;

  /// `notify` is asked for the password of an encrypted file, and for the progress object. E_FAIL
  /// when the file cannot be opened.
  [[nodiscard]] virtual HRESULT Init(const FilterMedium& file, WStrView relationshipId,
                                     IKFilterEventNotify* notify) = 0;

  /// Turns to another cache of the same file.
  [[nodiscard]] virtual HRESULT SelectCache(WStrView relationshipId) = 0;

  /// A copy of the records part as it is; S_FALSE, and none, when the part cannot be saved as it
  /// is, such as one whose rows are not as many as it says.
  [[nodiscard]] virtual HRESULT GetRecordsStream(ComPtr<IStream>& stream) = 0;

  /// With progress, the sink is called on a worker thread while this one dispatches messages.
  [[nodiscard]] virtual HRESULT Load(IPivotCacheRecordSink& sink, bool withProgress) = 0;
};
