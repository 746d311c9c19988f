// The names and content types of media parts.
#pragma once

#include <optional>

#include "sdk/media.h"
#include "sdk/package.h"

namespace xlsb {

enum class MediaType : i32 {
  Jpeg = 1,
  Wmf = 2,
  Emf = 3,
  Png = 4,
  Gif = 5,
  Bmp = 6,
  Wdp = 7,
  Svg = 8,
  Tiff = 9,
  Wav = 10,
  Mp3 = 11,
  Wmv = 12,
  Wma = 13,
  Asf = 14,
  Asx = 15,
  Avi = 16,
  Au = 17,
  Mid = 18,
  Aiff = 19,
  OleObject = 21,
  Mov = 22,
  Dib = 23,
  Pict = 24,
  Webp = 33,
};

/// The first word of the text, in lower case.
WStr NormalizeExtension(WStrView text);

std::optional<MediaType> GetMediaTypeIdByExtension(WStrView extension);

/// By the extension of a file's name. There is a default for one that is unknown.
WStr GetMediaContentType(WStrView fileName);

/// By the item's bytes; none when they are no known picture.
std::optional<MediaType> GetMediaFormat(const Media& media);

/// The part that holds an item. One whose bytes are not recognised keeps the extension and the
/// content type that it came with, and has none when it was never in a package.
std::optional<PartType> MediaPartType(const Media& media);

}  // namespace xlsb
