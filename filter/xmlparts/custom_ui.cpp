/*
 * Moves custom ribbons and their images between the package and the host, for each of the two
 * ribbon schemas. Reading stores the markup together with a map from relationship id to image.
 * Writing adds the ribbon part, relates its images under those same ids, and then persists the
 * markup unchanged.
 */
#include "filter/xmlparts/custom_ui.h"

#include "filter/core/import_context.h"
#include "filter/drawing/media_types.h"
#include "filter/writer/writer_env.h"
#include "filter/xmlparts/related_images.h"
#include "filter/xmlparts/xml_part.h"
#include "platform/text.h"
#include "sdk/custom_ui.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

constexpr std::pair<CustomUiSchema, PartKind> kParts[] = {
    {CustomUiSchema::Of2006, PartKind::CustomUi},
    {CustomUiSchema::Of2009, PartKind::CustomUi14},
};

std::map<WStr, RibbonImage> ReadCustomUiImages(OpenXmlPart& part, KXlsxDrawingHelper& helper) {
  std::map<WStr, RibbonImage> images;
  ForEachRelatedImage(part, helper, [&](const Relationship& relationship, const Media& media) {
    images[relationship.id] = {relationship.target, &media};
  });
  return images;
}

/// Always inside the ribbon's folder. The package numbers a name that is taken.
WStr ImagePartName(WStrView fileName) {
  const auto path = ReplaceAll(fileName, u"\\", u"/");
  WStr name;
  for (const auto segment : Split(path, u'/')) {
    // Segments that end in a dot, among them "." and "..", are dropped, so the name cannot climb
    // out of the folder. "..\media\a.png" becomes "customUI/media/a.png", and a name with nothing
    // left becomes "customUI/image".
    if (!segment.empty() && !segment.ends_with(u'.')) name.append(u"/").append(segment);
  }
  return u"customUI" + (name.empty() ? u"/image" : name);
}

OpenXmlPart& AddImagePart(OpenXmlPart& ribbon, const RibbonImage& image) {
  auto type = PartTypeOf(PartKind::Image);
  type.name = ImagePartName(image.fileName);
  // An extension does not tell every type, such as an icon's.
  const auto& storedType = image.picture->contentType;
  type.contentType =
      storedType.starts_with(u"image/") ? storedType : GetMediaContentType(type.name);
  // The part is added without a relationship because the caller makes that itself, with the id
  // that the ribbon's markup uses.
  auto& part = ribbon.AddUnrelatedPart(type);
  image.picture->PersistInto(part);
  return part;
}

}  // namespace

void ReadCustomUi(SpreadsheetDocument& document, KXlsbImportContext& context) {
  for (const auto& [schema, kind] : kParts) {
    auto* part = document.Root().FindPart(kind);
    if (!part) continue;
    auto content = ReadAll(*part->GetStream());
    // A ribbon that is damaged is left out, and the book opens without it.
    if (!IsSoundAsStored(content)) continue;
    context.Book().Get<ICustomUi>().SetDocument(
        schema, {std::move(content), ReadCustomUiImages(*part, context.DrawingHelper())});
  }
}

void WriteCustomUiImages(const KXlsbWriterEnv& env) {
  // Shared by both schemas and keyed by the picture, so an image that both ribbons use is stored
  // once and related from each.
  std::map<const Media*, OpenXmlPart*> imageParts;
  for (const auto& [schema, kind] : kParts) {
    const auto* document = env.Book().Get<ICustomUi>().Document(schema);
    if (!document) continue;
    auto& ribbon = env.Document().Root().AddPart(kind);
    for (const auto& [id, image] : document->images) {
      auto& imagePart = imageParts[image.picture];
      // A picture not seen before has a null entry here, which is filled through the reference.
      if (!imagePart) imagePart = &AddImagePart(ribbon, image);
      ribbon.Relate(*imagePart, {}, id);
    }
    ribbon.Persist(document->content);
  }
}

}  // namespace xlsb
