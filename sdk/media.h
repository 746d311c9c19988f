// Pictures and other media. A book keeps each item once, however many shapes show it.
#pragma once

#include <memory>

#include "sdk/package.h"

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

/// The most bytes that MediaKindOf looks at.
inline constexpr size_t kMediaSignatureSize = 1024;

struct Media {
  /// Unique in the book.
  i32 id = 0;

  /// The content of an item that was made here. A linked picture has none.
  Bytes data;

  /// An open fills these in at its end, after every sheet, in place of `data`: the content as the
  /// package stores it, which a save copies without unpacking, and its first bytes.
  std::shared_ptr<const PackedContent> packed;
  Bytes head;

  /// Of the part that the item came from; empty for one that was never in a package.
  WStr partUrl;
  WStr contentType;

  /// Where a linked picture lies. It is never read.
  WStr sourcePath;

  bool IsLinked() const { return !sourcePath.empty(); }

  bool HasContent() const { return !data.empty() || (packed && packed->Size() > 0); }

  /// Enough of the content to tell its kind.
  ByteView Head() const { return packed ? ByteView(head) : ByteView(data); }

  /// Writes the content into an added part, and finishes it.
  void PersistInto(OpenXmlPart& part) const {
    if (packed) return part.PersistPacked(packed);
    part.Persist(data);
  }
};

class IMediaPool : public Interface {
 public:
  /// An empty item with a new id, which lives as long as the book.
  virtual Media& Create() = 0;
};
