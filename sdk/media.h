// Pictures and other media. A book keeps each item once, however many shapes show it.
#pragma once

#include "platform/types.h"
#include "sdk/host_api.h"

enum class MediaKind : u32 {
  Unknown = 0,
  Emf = 2,
  Wmf = 3,
  Pict = 4,
  Jpeg = 5,
  Png = 6,
  Bmp = 7,
  Tiff = 8,
  Gif = 9,
  Wdp = 10,
  Svg = 11,
  Webp = 12,
};

/// What the bytes are, by their signature.
HOST_API MediaKind MediaKindOf(ByteView data);

struct Media {
  /// Unique in the book.
  i32 id = 0;

  /// An open fills this in at its end, after every sheet. A linked picture has none.
  Bytes data;

  /// Of the part that the item came from; empty for one that was never in a package.
  WStr partUrl;
  WStr contentType;

  /// Where a linked picture lies. It is never read.
  WStr sourcePath;

  bool IsLinked() const { return !sourcePath.empty(); }
};

class IMediaPool : public Interface {
 public:
  /// An empty item with a new id, which lives as long as the book.
  virtual Media& Create() = 0;
};
