// Compound files: a tree of named storages and streams in one file.
//
// A storage is a tree in memory. It is read whole from a stream and written whole to one, so no
// file is ever left half changed. Names are compared without regard to case.
#pragma once

#include "platform/stream.h"

class IStorage : public IUnknown {
 public:
  static constexpr GUID kIid = "0000000B-0000-0000-C000-000000000046"_guid;

  struct Element {
    WStr name;
    bool isStorage = false;
  };

  virtual std::vector<Element> Elements() const = 0;

  /// Null when there is none. The stream stands at its start, and writing to it changes the
  /// element.
  virtual ComPtr<IStream> OpenStream(WStrView name) const = 0;
  virtual ComPtr<IStorage> OpenStorage(WStrView name) const = 0;

  /// An element of that name is replaced.
  virtual ComPtr<IStream> CreateStream(WStrView name) = 0;
  virtual ComPtr<IStorage> CreateStorage(WStrView name) = 0;

  /// Nothing happens when there is none.
  virtual void DestroyElement(WStrView name) = 0;

  virtual GUID Class() const = 0;
  virtual void SetClass(const GUID& classId) = 0;

  /// Tells the storage's owner that the changes are complete.
  [[nodiscard]] virtual HRESULT Commit() = 0;
};

/// An empty storage.
ComPtr<IStorage> StgCreateDocfile();

/// Whether the stream begins as a compound file does. Throws when it cannot be read.
bool StgIsStorage(IStream& stream);

/// Reads the compound file in `stream`: null when it is none, STG_E_DOCFILECORRUPT thrown when it
/// is damaged.
ComPtr<IStorage> StgOpenStorageOnStream(IStream& stream);

/// The same for a file; throws also when that cannot be opened.
ComPtr<IStorage> StgOpenStorage(WStrView path);

/// Writes `storage` as a compound file at the position of `target`. Throws.
void WriteCompoundFile(const IStorage& storage, IStream& target);

/// Copies the class and every element. Throws.
void CopyStorage(const IStorage& source, IStorage& target);
