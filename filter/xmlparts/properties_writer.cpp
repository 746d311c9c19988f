#include "filter/xmlparts/properties_writer.h"

#include <algorithm>
#include <functional>
#include <map>

#include "filter/writer/writer_env.h"
#include "filter/xmlparts/properties_reader.h"
#include "filter/xmlparts/xml_part.h"
#include "platform/date_time.h"
#include "platform/overloaded.h"
#include "platform/text.h"
#include "sdk/document_properties.h"
#include "sdk/media.h"
#include "sdk/package.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

constexpr std::string_view kExtendedUri =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
constexpr std::string_view kCustomUri =
    "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties";
constexpr std::string_view kVariantTypesUri =
    "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
constexpr std::pair<WStrView, std::string_view> kCoreNamespaces[] = {
    {u"cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
    {u"dc", "http://purl.org/dc/elements/1.1/"},
    {u"dcterms", "http://purl.org/dc/terms/"},
    {u"dcmitype", "http://purl.org/dc/dcmitype/"},
    {u"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
};

constexpr WStrView kWorksheetsHeading = u"工作表";
constexpr GUID kUserDefinedProperties = "D5CDD505-2E9C-101B-9397-08002B2CF9AE"_guid;
constexpr i32 kFirstPropertyNumber = 2;

struct CustomProperty {
  WStr name;
  PropertyValue value;
  WStr linkTarget;
  /// Empty for one that the host made.
  WStr element;
  WStr text;
  std::optional<i32> number;
};

/// Hands over what the host replays: the summary, then each custom property that can be written,
/// one at a time, since a book may hold hundreds of thousands.
class KYQMetaContentHandler final : public IKContentHandler {
 public:
  using CustomHandler = std::function<void(const CustomProperty&)>;

  static KAttributes Summary(const IBook& book) {
    KYQMetaContentHandler handler({});
    book.Get<IDocumentProperties>().Replay(handler);
    return std::move(handler.summary_);
  }

  static void ForEachCustom(const IBook& book, CustomHandler each) {
    KYQMetaContentHandler handler(std::move(each));
    book.Get<IDocumentProperties>().Replay(handler);
  }

  void BeginElement(PropertyId element) override { element_ = element; }

  void StartElement(const KAttributes& attributes) override {
    if (element_ == PropertyId::Summary) {
      if (!custom_) {
        for (const auto& item : attributes.Items()) summary_.Add(item.id, item.value);
      }
    } else if (element_ == PropertyId::CustomProperty && custom_) {
      FileCustomProperty(attributes);
    }
  }

 private:
  explicit KYQMetaContentHandler(CustomHandler custom) : custom_(std::move(custom)) {}

  void FileCustomProperty(const KAttributes& attributes) {
    const auto* name = attributes.FindAs<WStr>(PropertyId::Name);
    const auto* value = attributes.Find(PropertyId::Value);
    const auto* linkTarget = attributes.FindAs<WStr>(PropertyId::LinkTarget);
    if (!name || !value || !linkTarget) return;
    // A property without a value element would make the part invalid.
    if (std::holds_alternative<std::monostate>(*value) || std::holds_alternative<Bytes>(*value)) {
      return;
    }
    const auto* element = attributes.FindAs<WStr>(PropertyId::ValueElement);
    const auto* text = attributes.FindAs<WStr>(PropertyId::ValueText);
    const auto* number = attributes.FindAs<i32>(PropertyId::Number);
    custom_({*name, *value, *linkTarget, element ? *element : WStr(), text ? *text : WStr(),
             number ? std::optional(*number) : std::nullopt});
  }

  std::optional<PropertyId> element_;
  KAttributes summary_;
  CustomHandler custom_;
};

WStr VariantDateToW3cdtf(PropertyDate date) {
  constexpr i32 kFirstFileTimeYear = 1601;
  const auto utc = LocalDateToUtc(date.days);
  return utc && utc->year >= kFirstFileTimeYear ? DateTimeToText(*utc) + u'Z'
                                                : u"1899-12-31T00:00:00Z";
}

/// Writes the elements of the summary, and nothing for a property that is absent. An empty text
/// is one that the file had as an empty element, which comes back as it was.
struct KSummaryWriter {
  KXmlWriter& out;
  const KAttributes& summary;

  void Text(WStrView element, PropertyId id, std::optional<PropertyId> lang = {}) const {
    if (const auto* text = summary.FindAs<WStr>(id)) TextWithLang(element, *text, lang);
  }

  /// A description is written as the file held it while it still stands for the same text; one
  /// that the host made loses its CRs, as a line end is a bare LF in the part.
  void Description() const {
    const auto* text = summary.FindAs<WStr>(PropertyId::Description);
    if (!text) return;
    const auto* spelt = summary.FindAs<WStr>(PropertyId::DescriptionText);
    TextWithLang(u"dc:description",
                 spelt && DescriptionOf(*spelt) == *text ? *spelt : ReplaceAll(*text, u"\r", u""),
                 PropertyId::DescriptionLang);
  }

  void TextWithLang(WStrView element, WStrView text, std::optional<PropertyId> lang) const {
    const auto* tag = lang ? summary.FindAs<WStr>(*lang) : nullptr;
    if (!tag) return out.WriteTextElement(element, text);
    out.WriteElement(element, [&] {
      out.WriteAttr(u"xml:lang", *tag);
      out.WriteText(text);
    });
  }

  void Revision() const {
    if (const auto* number = summary.FindAs<i32>(PropertyId::Revision)) {
      out.WriteTextElement(u"cp:revision", IntToText(*number));
    } else {
      Text(u"cp:revision", PropertyId::Revision);
    }
  }

  void TotalTime() const {
    const auto* minutes = summary.FindAs<i32>(PropertyId::TotalTime);
    if (minutes && *minutes >= 0) out.WriteTextElement(u"TotalTime", IntToText(*minutes));
  }

  /// A time is written as the file spelt it while that still reads as the time.
  void Date(WStrView element, PropertyId id, PropertyId spelling) const {
    const auto* date = summary.FindAs<PropertyDate>(id);
    if (!date || !(id == PropertyId::Created || date->days > 0)) return;
    const auto* text = summary.FindAs<WStr>(spelling);
    out.WriteElement(element, [&] {
      if (element.starts_with(u"dcterms:")) out.WriteAttr(u"xsi:type", u"dcterms:W3CDTF");
      if (text && ParseW3cDateTime(*text) == date->days) {
        out.WriteText(*text);
      } else {
        out.WriteText(VariantDateToW3cdtf(*date));
      }
    });
  }
};

template <class WriteItems>
void WriteVector(KXmlWriter& out, WStrView element, i32 size, WStrView baseType,
                 const WriteItems& writeItems) {
  out.WriteElement(element, [&] {
    out.WriteElement(u"vt:vector", [&] {
      out.WriteAttrInt(u"size", size);
      out.WriteAttr(u"baseType", baseType);
      writeItems();
    });
  });
}

void WriteSheetTitles(KXmlWriter& out, const IBook& book) {
  const auto count = book.SheetCount();
  WriteVector(out, u"HeadingPairs", 2, u"variant", [&] {
    out.WriteElement(u"vt:variant", [&] { out.WriteTextElement(u"vt:lpstr", kWorksheetsHeading); });
    out.WriteElement(u"vt:variant", [&] { out.WriteTextElement(u"vt:i4", IntToText(count)); });
  });
  WriteVector(out, u"TitlesOfParts", count, u"lpstr", [&] {
    for (i32 index = 0; index < count; ++index) {
      out.WriteTextElement(u"vt:lpstr", book.Sheet(index).Name());
    }
  });
}

void WriteAppProperties(OpenXmlPart& root, const KAttributes& summary, const IBook& book) {
  WriteXmlPart(root.AddPart(PartKind::AppProperties), u"Properties", [&](KXmlWriter& out) {
    out.DeclareNamespace({}, kExtendedUri);
    out.DeclareNamespace(u"vt", kVariantTypesUri);
    const KSummaryWriter write{out, summary};
    write.Text(u"Template", PropertyId::Template);
    write.Text(u"Manager", PropertyId::Manager);
    write.Text(u"Company", PropertyId::Company);
    write.TotalTime();
    write.Text(u"ScaleCrop", PropertyId::ScaleCrop);
    write.Text(u"HyperlinkBase", PropertyId::HyperlinkBase);
    write.Text(u"Application", PropertyId::Application);
    WriteSheetTitles(out, book);
    // Those of a file, which a book made here has not got.
    write.Text(u"LinksUpToDate", PropertyId::LinksUpToDate);
    write.Text(u"SharedDoc", PropertyId::SharedDoc);
    write.Text(u"HyperlinksChanged", PropertyId::HyperlinksChanged);
    write.Text(u"AppVersion", PropertyId::AppVersion);
    write.Text(u"DocSecurity", PropertyId::DocSecurity);
    // Those that another kind of document counts of itself, kept for a book that came from one.
    write.Text(u"Pages", PropertyId::Pages);
    write.Text(u"Words", PropertyId::Words);
    write.Text(u"Characters", PropertyId::Characters);
    write.Text(u"PresentationFormat", PropertyId::PresentationFormat);
    write.Text(u"Lines", PropertyId::Lines);
    write.Text(u"Paragraphs", PropertyId::Paragraphs);
    write.Text(u"Slides", PropertyId::Slides);
    write.Text(u"Notes", PropertyId::Notes);
    write.Text(u"HiddenSlides", PropertyId::HiddenSlides);
    write.Text(u"MMClips", PropertyId::MultimediaClips);
    write.Text(u"CharactersWithSpaces", PropertyId::CharactersWithSpaces);
  });
}

void WriteCoreProperties(OpenXmlPart& root, const KAttributes& summary) {
  WriteXmlPart(root.AddPart(PartKind::CoreProperties), u"cp:coreProperties", [&](KXmlWriter& out) {
    for (const auto& [prefix, uri] : kCoreNamespaces) out.DeclareNamespace(prefix, uri);
    const KSummaryWriter write{out, summary};
    write.Text(u"dc:title", PropertyId::Title, PropertyId::TitleLang);
    write.Text(u"dc:subject", PropertyId::Subject, PropertyId::SubjectLang);
    write.Text(u"dc:creator", PropertyId::Creator, PropertyId::CreatorLang);
    write.Text(u"cp:keywords", PropertyId::Keywords, PropertyId::KeywordsLang);
    write.Description();
    write.Text(u"cp:lastModifiedBy", PropertyId::LastModifiedBy);
    write.Revision();
    write.Date(u"dcterms:created", PropertyId::Created, PropertyId::CreatedText);
    write.Date(u"cp:lastPrinted", PropertyId::LastPrinted, PropertyId::LastPrintedText);
    write.Date(u"dcterms:modified", PropertyId::Modified, PropertyId::ModifiedText);
    write.Text(u"cp:category", PropertyId::Category);
    write.Text(u"dc:language", PropertyId::Language, PropertyId::LanguageLang);
    write.Text(u"cp:contentStatus", PropertyId::ContentStatus);
    write.Text(u"dc:identifier", PropertyId::Identifier, PropertyId::IdentifierLang);
    write.Text(u"cp:version", PropertyId::Version);
  });
}

/// Each kind of value may be spelt by the elements of its first row, whatever the value; the first
/// is the one of a new value. Those of its second row hold only some values of the kind, and are
/// kept while the value is the one that the file spelt.
constexpr WStrView kIntegerElements[] = {u"i4", u"int"};
constexpr WStrView kNarrowNumberElements[] = {u"i1",  u"i2",   u"i8", u"ui1",     u"ui2", u"ui4",
                                              u"ui8", u"uint", u"r4", u"decimal", u"cy"};
constexpr WStrView kNumberElements[] = {u"r8"};
constexpr WStrView kTextElements[] = {u"lpwstr", u"lpstr", u"bstr"};
constexpr WStrView kNarrowTextElements[] = {u"error", u"clsid"};
constexpr WStrView kTimeElements[] = {u"filetime", u"date"};

/// The element that the file had, where it still fits the value.
WStr ElementFor(std::span<const WStrView> elements, WStrView read,
                std::span<const WStrView> narrow = {}, bool asRead = false) {
  const bool fits = std::ranges::find(elements, read) != elements.end() ||
                    (asRead && std::ranges::find(narrow, read) != narrow.end());
  return u"vt:" + WStr(fits ? read : elements.front());
}

/// A number or a truth is written as the file spelt it, while that still reads as its value.
bool ReadsAs(WStrView text, const PropertyValue& value) {
  return std::visit(Overloaded{
                        [&](i32 number) { return ParseInt(text) == number; },
                        [&](double number) { return ParseDouble(text) == number; },
                        [&](bool truth) {
                          return truth ? text == u"true" || text == u"1"
                                       : text == u"false" || text == u"0";
                        },
                        [](const auto&) { return false; },
                    },
                    value);
}

void WriteCustomValue(KXmlWriter& out, const CustomProperty& property) {
  const WStrView element = property.element;
  const WStrView text = property.text;
  const bool asRead = ReadsAs(text, property.value);
  std::visit(
      Overloaded{
          [&](i32 number) {
            out.WriteElement(ElementFor(kIntegerElements, element, kNarrowNumberElements, asRead),
                             [&] { asRead ? out.WriteText(text) : out.WriteInt(number); });
          },
          [&](double number) {
            out.WriteElement(ElementFor(kNumberElements, element, kNarrowNumberElements, asRead),
                             [&] { asRead ? out.WriteText(text) : out.WriteDouble(number); });
          },
          [&](bool truth) {
            out.WriteElement(u"vt:bool",
                             [&] { asRead ? out.WriteText(text) : out.WriteBool(truth); });
          },
          [&](PropertyDate at) {
            out.WriteTextElement(ElementFor(kTimeElements, element), VariantDateToW3cdtf(at));
          },
          [&](const WStr& words) {
            out.WriteTextElement(
                ElementFor(kTextElements, element, kNarrowTextElements, words == text), words);
          },
          [](const auto&) {},
      },
      property.value);
}

void WriteCustomProperties(OpenXmlPart& root, const IBook& book) {
  // A number that the file gave stays while no other property has it; the others take the
  // numbers after the highest in use.
  size_t count = 0;
  std::map<i32, size_t> uses;
  KYQMetaContentHandler::ForEachCustom(book, [&](const CustomProperty& property) {
    ++count;
    if (property.number) ++uses[*property.number];
  });
  if (count == 0) return;
  WriteXmlPart(root.AddPart(PartKind::CustomProperties), u"Properties", [&](KXmlWriter& out) {
    out.DeclareNamespace({}, kCustomUri);
    out.DeclareNamespace(u"vt", kVariantTypesUri);
    auto next = std::max(kFirstPropertyNumber, uses.empty() ? 0 : uses.rbegin()->first + 1);
    KYQMetaContentHandler::ForEachCustom(book, [&](const CustomProperty& property) {
      const bool keeps = property.number && *property.number >= kFirstPropertyNumber &&
                         uses[*property.number] == 1;
      out.WriteElement(u"property", [&] {
        out.WriteAttrGuid(u"fmtid", kUserDefinedProperties);
        out.WriteAttrInt(u"pid", keeps ? *property.number : next++);
        out.WriteAttr(u"name", property.name);
        out.WriteAttrText(u"linkTarget", property.linkTarget, {});
        WriteCustomValue(out, property);
      });
    });
  });
}

/// A metafile is saved as the thumbnail of the format. A picture of another kind is saved as the
/// file had it, with its content type and the extension of its name; nothing here could draw it
/// as a metafile.
void WriteThumbnail(OpenXmlPart& root, const KAttributes& summary) {
  const auto* picture = summary.FindAs<Bytes>(PropertyId::Thumbnail);
  if (!picture) return;
  if (MediaKindOf(*picture) == MediaKind::Wmf) {
    return root.AddPart(PartKind::Thumbnail).Persist(*picture);
  }
  const auto* type = summary.FindAs<WStr>(PropertyId::ThumbnailType);
  const auto* name = summary.FindAs<WStr>(PropertyId::ThumbnailName);
  if (!type || type->empty() || !name) return;
  auto part = PartTypeOf(PartKind::Thumbnail);
  part.contentType = *type;
  const auto file = name->substr(name->rfind(u'/') + 1);
  const auto dot = file.rfind(u'.');
  part.name = u"docProps/thumbnail" + (dot == WStr::npos ? WStr() : file.substr(dot));
  root.AddPart(part).Persist(*picture);
}

}  // namespace

void WriteDocumentProperties(const KXlsbWriterEnv& env) {
  const auto summary = KYQMetaContentHandler::Summary(env.Book());
  auto& root = env.Document().Root();
  WriteThumbnail(root, summary);
  WriteAppProperties(root, summary, env.Book());
  WriteCoreProperties(root, summary);
  WriteCustomProperties(root, env.Book());
}

}  // namespace xlsb
