/*
 * Loads the document properties of a package into the book's IDocumentProperties: the extended
 * ones as they come, the core ones with a reworked description, the custom ones one at a time with
 * a typed value. Beside converted values it hands over the text, element name and number found in
 * the file, from which the writer can restore the old spelling. The thumbnail has an entry point
 * of its own.
 */
#include "filter/xmlparts/properties_reader.h"

#include <utility>

#include "filter/xmlparts/xml_part.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "sdk/document_properties.h"
#include "sdk/package.h"
#include "sdk/workbook.h"

namespace xlsb {

/// A break that has its CR already gets no second one, or a text would grow with each save.
WStr DescriptionOf(WStrView text) {
  // Breaks shrink to a bare LF before each is widened, so that a CR LF in the file does not end as
  // CR CR LF.
  const auto plain = ReplaceAll(ReplaceAll(text, u"_x000d_", u""), u"\r\n", u"\n");
  return ReplaceAll(plain, u"\n", u"\r\n");
}

namespace {

/// A custom text keeps its breaks as they are; only an escaped CR is taken for what it stands for.
WStr UnescapeXmlCr(WStrView text) {
  return ReplaceAll(ReplaceAll(text, u"_x000d_", u"\r"), u"_x000D_", u"\r");
}

void LoadCoreProperties(IDocumentProperties& properties, const KAttributes& stored) {
  KAttributes core;
  for (const auto& [id, value] : stored.Items()) {
    if (id != PropertyId::Description) {
      core.Add(id, value);
      continue;
    }
    const auto& text = std::get<WStr>(value);
    core.Add(id, DescriptionOf(text));
    // The unconverted text goes along because KSummaryWriter writes it again as long as
    // DescriptionOf still turns it into the current description.
    core.Add(PropertyId::DescriptionText, text);
  }
  properties.LoadBuiltinProperties(core);
}

/// Empty for an unknown type, and for a text that is not of its type.
PropertyValue ValueOf(const CustomPr& property) {
  switch (property.type) {
    case CustomPr::Type::Text: return UnescapeXmlCr(property.text);
    case CustomPr::Type::Boolean: return property.text == u"true" || property.text == u"1";
    case CustomPr::Type::Time:
      if (const auto date = ParseIso8601DateTime(property.text)) return PropertyDate{*date};
      break;
    case CustomPr::Type::Integer:
      // 3000000000 parses but does not fit an i32, so it falls through and is kept as a double.
      if (const auto number = ParseInt(property.text); number && std::in_range<i32>(*number)) {
        return static_cast<i32>(*number);
      }
      [[fallthrough]];
    case CustomPr::Type::Number:
      if (const auto number = ParseDouble(property.text)) return *number;
      break;
    case CustomPr::Type::Unknown: break;
  }
  return {};
}

void LoadCustomDocumentProperty(IDocumentProperties& properties, const CustomPr& property) {
  KAttributes attributes;
  attributes.Add(PropertyId::Name, property.name);
  if (property.linkSource) attributes.Add(PropertyId::LinkTarget, *property.linkSource);
  attributes.Add(PropertyId::Value, ValueOf(property));
  // ElementFor and ReadsAs in the writer compare these with the value, to keep the element and
  // spelling of an unchanged property.
  attributes.Add(PropertyId::ValueElement, property.element);
  attributes.Add(PropertyId::ValueText, property.text);
  if (property.number) attributes.Add(PropertyId::Number, *property.number);
  properties.LoadCustomProperty(attributes);
}

}  // namespace

void ReadDocumentProperties(SpreadsheetDocument& document, IBook& book) {
  auto& properties = book.Get<IDocumentProperties>();
  const auto& root = document.Root();
  if (auto* part = root.FindPart(PartKind::AppProperties)) {
    // Each part is read in a guarded call of its own, so the three do not share one guard.
    ReadUnlessDamaged([&] { properties.LoadBuiltinProperties(GetAppPr(*part)); });
  }
  if (auto* part = root.FindPart(PartKind::CoreProperties)) {
    ReadUnlessDamaged([&] { LoadCoreProperties(properties, GetCorePr(*part)); });
  }
  if (auto* part = root.FindPart(PartKind::CustomProperties)) {
    ReadUnlessDamaged([&] {
      ReadCustomPrs(*part, [&](const CustomPr& property) {
        LoadCustomDocumentProperty(properties, property);
      });
    });
  }
}

void HandOverPackageStream(SpreadsheetDocument& document, IBook& book) {
  auto* part = document.Root().FindPart(PartKind::Thumbnail);
  if (!part) return;
  KAttributes thumbnail;
  thumbnail.Add(PropertyId::Thumbnail, ReadAll(*part->GetStream()));
  // For a picture that is no metafile, WriteThumbnail needs both the content type and the name,
  // whose extension it reuses; lacking either, it writes no thumbnail.
  thumbnail.Add(PropertyId::ThumbnailType, part->ContentType());
  thumbnail.Add(PropertyId::ThumbnailName, part->GetPartUrl());
  book.Get<IDocumentProperties>().LoadBuiltinProperties(thumbnail);
}

}  // namespace xlsb
