/*
 * Ties together the extension, media type and content type of a media part through one table, and
 * picks the part that an item is saved in. The item's own bytes come first: a recognised picture
 * takes its names from the table. Otherwise the name and content type that it was read with are
 * used, normalized and filled in with defaults.
 */
#include "filter/drawing/media_types.h"

#include <algorithm>

#include "platform/mapping.h"
#include "platform/text.h"

namespace xlsb {
namespace {

// Used for an unknown extension and for table rows that give no content type, such as dib and
// pict. Pictures can therefore come back with this type, and IsOtherKindOfPart lets it through.
constexpr WStrView kDefaultContentType = u"application/vnd.ms-office.vbaProject";

struct MediaTypeRow {
  WStrView extension;
  MediaType type;
  WStrView contentType = kDefaultContentType;
};

/// A new part gets the first extension of its type.
constexpr MediaTypeRow kMediaTypes[] = {
    {u"jpeg", MediaType::Jpeg, u"image/jpeg"},
    {u"jpg", MediaType::Jpeg, u"image/jpeg"},
    {u"wmf", MediaType::Wmf, u"image/x-wmf"},
    {u"emf", MediaType::Emf, u"image/x-emf"},
    {u"png", MediaType::Png, u"image/png"},
    {u"gif", MediaType::Gif, u"image/gif"},
    {u"bmp", MediaType::Bmp, u"image/bmp"},
    {u"wdp", MediaType::Wdp, u"image/vnd.ms-photo"},
    {u"svg", MediaType::Svg, u"image/svg+xml"},
    {u"tiff", MediaType::Tiff, u"image/tiff"},
    {u"wav", MediaType::Wav, u"audio/x-wav"},
    {u"mp3", MediaType::Mp3, u"audio/mp3"},
    {u"wmv", MediaType::Wmv, u"video/x-ms-wmv"},
    {u"wma", MediaType::Wma, u"audio/x-ms-wma"},
    {u"asf", MediaType::Asf, u"video/x-ms-asf"},
    {u"asx", MediaType::Asx, u"video/x-ms-asf"},
    {u"avi", MediaType::Avi, u"video/avi"},
    {u"au", MediaType::Au, u"audio/basic"},
    {u"mid", MediaType::Mid, u"audio/mid"},
    {u"aiff", MediaType::Aiff, u"audio/aiff"},
    {u"bin", MediaType::OleObject, u"application/vnd.openxmlformats-officedocument.oleObject"},
    {u"mov", MediaType::Mov, u"video/quicktime"},
    {u"dib", MediaType::Dib},
    {u"pict", MediaType::Pict},
    {u"webp", MediaType::Webp, u"image/webp"},
};

constexpr auto kPictureTypes = MakeMapping<MediaKind, MediaType>({
    {MediaKind::Emf, MediaType::Emf},
    {MediaKind::Wmf, MediaType::Wmf},
    {MediaKind::Jpeg, MediaType::Jpeg},
    {MediaKind::Png, MediaType::Png},
    {MediaKind::Bmp, MediaType::Bmp},
    {MediaKind::Tiff, MediaType::Tiff},
    {MediaKind::Gif, MediaType::Gif},
    {MediaKind::Wdp, MediaType::Wdp},
    {MediaKind::Svg, MediaType::Svg},
    {MediaKind::Webp, MediaType::Webp},
});

// The type must have a row, because the search result is dereferenced as it is; a new MediaType
// needs one before it can get here.
const MediaTypeRow& RowOf(MediaType type) {
  return *std::ranges::find(kMediaTypes, type, &MediaTypeRow::type);
}

WStrView ExtensionOf(WStrView fileName) {
  // A dot counts only after the last slash: "xl/media/image1.png" gives "png", while "a.b/image"
  // stops at the slash and gives nothing.
  const auto mark = fileName.find_last_of(u"./");
  return mark != WStrView::npos && fileName[mark] == u'.' ? fileName.substr(mark + 1) : WStrView();
}

// The relationship is that of an image whatever the extension, so a "bin" item is still related as
// a picture.
PartType ImagePartType(WStrView extension, WStrView contentType) {
  return {PartTypeOf(PartKind::Image).relationshipType, WStr(contentType),
          u"xl/media/image#." + WStr(extension)};
}

}  // namespace

// Trimming comes first, or a leading blank would leave an empty word. " PNG x" becomes "png".
WStr NormalizeExtension(WStrView text) {
  text = Trimmed(text);
  return ToLower(ReplaceAll(text.substr(0, text.find_first_of(u" \t\r\n")), u"\\", u"/"));
}

// No dot is stripped: "PNG" is found, ".png" is not.
std::optional<MediaType> GetMediaTypeIdByExtension(WStrView extension) {
  const auto normalized = NormalizeExtension(extension);
  const auto* row = std::ranges::find(kMediaTypes, WStrView(normalized), &MediaTypeRow::extension);
  return row == std::end(kMediaTypes) ? std::nullopt : std::optional(row->type);
}

WStr GetMediaContentType(WStrView fileName) {
  const auto type = GetMediaTypeIdByExtension(ExtensionOf(fileName));
  return WStr(type ? RowOf(*type).contentType : kDefaultContentType);
}

std::optional<MediaType> GetMediaFormat(const Media& media) {
  return kPictureTypes.Forward(MediaKindOf(media.Head()));
}

// Bytes outrank the old name, so PNG data that was read from "image1.bin" is saved with the
// extension "png" and the type image/png.
std::optional<PartType> MediaPartType(const Media& media) {
  if (const auto format = GetMediaFormat(media)) {
    const auto& row = RowOf(*format);
    return ImagePartType(row.extension, row.contentType);
  }
  if (media.partUrl.empty()) return std::nullopt;
  const auto extension = NormalizeExtension(ExtensionOf(media.partUrl));
  // For "xl/media/image5" with no content type, the extension becomes "bin" and the type the
  // default one.
  return ImagePartType(
      extension.empty() ? u"bin" : extension,
      media.contentType.empty() ? GetMediaContentType(media.partUrl) : media.contentType);
}

}  // namespace xlsb
