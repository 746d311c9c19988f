/*
 * Tells the format of a media item from its leading bytes: the signature table is tried in order,
 * then the start is searched for an svg tag, and Unknown is the answer when neither matches.
 */
#include <algorithm>

#include "sdk/media.h"

namespace {

using namespace std::string_view_literals;

struct Signature {
  MediaKind kind;
  std::string_view bytes;
  size_t offset = 0;
};

// The sv suffix keeps the zero bytes: "\x01\x00\x09\x00"sv has four bytes, where a plain C string
// would end after the first.
constexpr Signature kSignatures[] = {
    {MediaKind::Png, "\x89PNG"sv},
    {MediaKind::Jpeg, "\xFF\xD8\xFF"sv},
    {MediaKind::Gif, "GIF8"sv},
    {MediaKind::Emf, " EMF"sv, 40},
    {MediaKind::Wmf, "\xD7\xCD\xC6\x9A"sv},
    {MediaKind::Wmf, "\x01\x00\x09\x00"sv},
    {MediaKind::Wmf, "\x02\x00\x09\x00"sv},
    {MediaKind::Bmp, "BM"sv},
    {MediaKind::Tiff, "II*\0"sv},
    {MediaKind::Tiff, "MM\0*"sv},
    {MediaKind::Wdp, "II\xBC"sv},
    {MediaKind::Webp, "WEBP"sv, 8},
    {MediaKind::Pict, "\x00\x11\x02\xFF"sv, 522},
};

// Room for a declaration, a document type and a comment before the root element.
constexpr size_t kSvgPrologSize = 1024;

static_assert(kSvgPrologSize <= kMediaSignatureSize);
// The furthest signature ends at 522 + 4 = 526, so kMediaSignatureSize leading bytes are enough
// for each test here.
static_assert(std::ranges::all_of(kSignatures, [](const Signature& signature) {
  return signature.offset + signature.bytes.size() <= kMediaSignatureSize;
}));

}  // namespace

MediaKind MediaKindOf(ByteView data) {
  const auto chars = AsChars(data);
  for (const auto& [kind, bytes, offset] : kSignatures) {
    // substr throws when the offset is past the end, so data of 20 bytes must skip the entry at
    // offset 40.
    if (offset < chars.size() && chars.substr(offset).starts_with(bytes)) return kind;
  }
  const bool isSvg = chars.substr(0, kSvgPrologSize).find("<svg") != std::string_view::npos;
  return isSvg ? MediaKind::Svg : MediaKind::Unknown;
}
