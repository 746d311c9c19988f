#pragma once

#include "platform/storage.h"

enum class MediumKind : u32 { None = 0, Path = 2, Stream = 4, Storage = 8 };

/// Where a workbook is read from or written to.
struct FilterMedium {
  static FilterMedium OfPath(WStrView path) { return {MediumKind::Path, WStr(path)}; }
  static FilterMedium OfStream(IStream& stream) { return {MediumKind::Stream, {}, &stream}; }
  static FilterMedium OfStorage(IStorage& storage) {
    return {MediumKind::Storage, {}, {}, &storage};
  }

  MediumKind kind = MediumKind::None;
  WStr path;
  ComPtr<IStream> stream;

  /// A storage holds the package as its stream "package", or is an encrypted container. For a
  /// stream, the filter keeps here the compound file that it found in it.
  ComPtr<IStorage> storage;
};
