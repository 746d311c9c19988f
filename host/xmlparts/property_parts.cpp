// Parses the three parts of document properties. Elements are known by their local names, which
// are the same in the strict and the transitional form of the format.
#include <utility>

#include "host/xml/xml_tree.h"
#include "platform/date_time.h"
#include "platform/mapping.h"
#include "platform/text.h"
#include "sdk/document_properties.h"
#include "sdk/package.h"

namespace {

// ReadSummary looks up each child of the root here; an element that is not listed is dropped.
constexpr auto kAppElements = MakeMapping<std::string_view, PropertyId>({
    {"Application", PropertyId::Application},
    {"AppVersion", PropertyId::AppVersion},
    {"Characters", PropertyId::Characters},
    {"CharactersWithSpaces", PropertyId::CharactersWithSpaces},
    {"Company", PropertyId::Company},
    {"DocSecurity", PropertyId::DocSecurity},
    {"HiddenSlides", PropertyId::HiddenSlides},
    {"HyperlinkBase", PropertyId::HyperlinkBase},
    {"HyperlinksChanged", PropertyId::HyperlinksChanged},
    {"Lines", PropertyId::Lines},
    {"LinksUpToDate", PropertyId::LinksUpToDate},
    {"Manager", PropertyId::Manager},
    {"MMClips", PropertyId::MultimediaClips},
    {"Notes", PropertyId::Notes},
    {"Pages", PropertyId::Pages},
    {"Paragraphs", PropertyId::Paragraphs},
    {"PresentationFormat", PropertyId::PresentationFormat},
    {"ScaleCrop", PropertyId::ScaleCrop},
    {"SharedDoc", PropertyId::SharedDoc},
    {"Slides", PropertyId::Slides},
    {"Template", PropertyId::Template},
    {"TotalTime", PropertyId::TotalTime},
    {"Words", PropertyId::Words},
});

constexpr auto kCoreElements = MakeMapping<std::string_view, PropertyId>({
    {"category", PropertyId::Category},
    {"keywords", PropertyId::Keywords},
    {"lastModifiedBy", PropertyId::LastModifiedBy},
    {"creator", PropertyId::Creator},
    {"description", PropertyId::Description},
    {"title", PropertyId::Title},
    {"revision", PropertyId::Revision},
    {"subject", PropertyId::Subject},
    {"lastPrinted", PropertyId::LastPrinted},
    {"modified", PropertyId::Modified},
    {"created", PropertyId::Created},
    {"language", PropertyId::Language},
    {"contentStatus", PropertyId::ContentStatus},
    {"identifier", PropertyId::Identifier},
    {"version", PropertyId::Version},
});

/// A whole number too wide for an i32 is taken as a number; an error code and a class id as texts.
constexpr auto kValueElements = MakeMapping<std::string_view, CustomPr::Type>({
    {"i4", CustomPr::Type::Integer},     {"int", CustomPr::Type::Integer},
    {"i1", CustomPr::Type::Integer},     {"i2", CustomPr::Type::Integer},
    {"i8", CustomPr::Type::Integer},     {"ui1", CustomPr::Type::Integer},
    {"ui2", CustomPr::Type::Integer},    {"ui4", CustomPr::Type::Integer},
    {"ui8", CustomPr::Type::Integer},    {"uint", CustomPr::Type::Integer},
    {"r8", CustomPr::Type::Number},      {"r4", CustomPr::Type::Number},
    {"decimal", CustomPr::Type::Number}, {"cy", CustomPr::Type::Number},
    {"bool", CustomPr::Type::Boolean},   {"lpwstr", CustomPr::Type::Text},
    {"lpstr", CustomPr::Type::Text},     {"bstr", CustomPr::Type::Text},
    {"error", CustomPr::Type::Text},     {"clsid", CustomPr::Type::Text},
    {"filetime", CustomPr::Type::Time},  {"date", CustomPr::Type::Time},
});

/// An element that is there but empty is kept as an empty text, and saved so again.
std::optional<PropertyValue> ValueOf(PropertyId id, WStr text) {
  switch (id) {
    case PropertyId::TotalTime: {
      // A text that is no number, or a negative one, drops the property. "90" gives the double 90,
      // which DocumentProperties later turns into whole minutes.
      const auto minutes = ParseDouble(text);
      return minutes && *minutes >= 0 ? std::optional(*minutes) : std::nullopt;
    }
    case PropertyId::Created:
    case PropertyId::Modified:
    case PropertyId::LastPrinted: {
      // 0 stands for no date, so a text that cannot be parsed and one that parses to 0 both drop
      // the property, and ReadSummary then keeps no spelling of it either.
      const auto date = ParseW3cDateTime(text).value_or(0);
      return date != 0 ? std::optional(PropertyDate{date}) : std::nullopt;
    }
    default: return text;
  }
}

// The property that holds a date as it was written, beside the parsed one, since the parsed value
// alone does not tell its spelling. Other properties have none.
std::optional<PropertyId> SpellingOf(PropertyId id) {
  switch (id) {
    case PropertyId::Created: return PropertyId::CreatedText;
    case PropertyId::Modified: return PropertyId::ModifiedText;
    case PropertyId::LastPrinted: return PropertyId::LastPrintedText;
    default: return std::nullopt;
  }
}

/// The elements of the core properties that may name the language of their text.
std::optional<PropertyId> LangOf(PropertyId id) {
  switch (id) {
    case PropertyId::Title: return PropertyId::TitleLang;
    case PropertyId::Subject: return PropertyId::SubjectLang;
    case PropertyId::Creator: return PropertyId::CreatorLang;
    case PropertyId::Description: return PropertyId::DescriptionLang;
    case PropertyId::Language: return PropertyId::LanguageLang;
    case PropertyId::Identifier: return PropertyId::IdentifierLang;
    case PropertyId::Keywords: return PropertyId::KeywordsLang;
    default: return std::nullopt;
  }
}

// XML itself binds the prefix `xml` to this namespace, so a part may use `xml:lang` without
// declaring it.
constexpr XmlName kXmlLang{"http://www.w3.org/XML/1998/namespace", "lang"};

// Makes up to three properties of one element: its value, the spelling of a date, and the language
// of its text. The table decides which elements count, so both summary parts share this walk.
template <class Elements>
KAttributes ReadSummary(OpenXmlPart& part, const Elements& elements) {
  // The stream goes at the end of this statement, and the move below picks the ParseXml that takes
  // the text over, so neither needs to stand beside the finished tree.
  auto text = ReadAll(*part.GetStream());
  const auto document = host::ParseXml(std::move(text));
  KAttributes summary;
  for (const auto node : document.document_element().children()) {
    // The root may also hold text between its elements, which is no property.
    if (node.type() != pugi::node_element) continue;
    const auto element = host::ElementOf(node);
    const auto id = elements.Forward(element.LocalName());
    // Empty both for an element that the table lacks and for a value that ValueOf refuses; either
    // way the spelling and the language are skipped too.
    if (auto value = id ? ValueOf(*id, element.Text()) : std::nullopt) {
      summary.Add(*id, std::move(*value));
      if (const auto spelling = SpellingOf(*id)) summary.Add(*spelling, element.Text());
      const auto lang = LangOf(*id);
      // For `<dc:title xml:lang="de">` this adds TitleLang with "de". An element without the
      // attribute adds nothing, so a missing language differs from an empty one.
      if (auto tag = lang ? element.Attr(kXmlLang) : std::nullopt) summary.Add(*lang, *tag);
    }
  }
  return summary;
}

}  // namespace

KAttributes GetAppPr(OpenXmlPart& part) { return ReadSummary(part, kAppElements); }

KAttributes GetCorePr(OpenXmlPart& part) { return ReadSummary(part, kCoreElements); }

// Hands over each property as soon as it is read, so the list is never held as a whole tree.
// Nothing is rejected here: a property with an unknown type, no value or an unusable pid still
// reaches `each`.
void ReadCustomPrs(OpenXmlPart& part, const std::function<void(const CustomPr&)>& each) {
  // The bytes are a temporary that lives until ReadXmlChildren returns, so the view of them holds
  // through all the calls. The node lasts for one call only, and nothing that refers to it may be
  // kept.
  host::ReadXmlChildren(ReadAll(*part.GetStream()), [&](pugi::xml_node node) {
    const auto element = host::ElementOf(node);
    const auto children = element.Children();
    // The value is the first element within the property, and its name tells the type. A property
    // without one goes on with an empty element.
    const auto value = children.empty() ? XmlElement() : children.front();
    // `vt:i4` is looked up as "i4" and gives Integer. `vt:vector` is not in the table and gives
    // Unknown, with its text and local name still passed on.
    const auto type = kValueElements.Forward(value.LocalName()).value_or(CustomPr::Type::Unknown);
    const auto number = element.IntAttr("pid");
    // The value goes as text, unconverted, with its type beside it. The local name is passed as
    // well because several names share a type: lpstr and bstr are both Text. A pid outside an i32,
    // such as 3000000000, goes as none, since the cast would turn it into another number.
    each({element.TextAttr("name"), element.Attr("linkTarget"), type, value.Text(),
          FromUtf8(value.LocalName()),
          number && std::in_range<i32>(*number) ? std::optional<i32>(static_cast<i32>(*number))
                                                : std::nullopt});
  });
}
