// What a document says about itself: title, author, dates, the user's own properties, a thumbnail.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <variant>

#include "sdk/service.h"

class OpenXmlPart;

enum class PropertyId : u32 {
  // The attributes of a custom property
  Name = 3,
  Value = 5,
  LinkTarget = 13,
  /// The element of the value as the file named it, such as "lpstr"; a text.
  ValueElement = 14,
  /// The value as the file spelt it, such as "1" for true; a text.
  ValueText = 15,
  /// The number that the file gave the property; an i32.
  Number = 16,

  // The elements of a replay
  Summary = 0x1010003,
  CustomProperty = 0x102001A,

  // The attributes of the summary
  Title = 0x102000C,
  Subject = 0x102000D,
  Description = 0x102000E,
  Revision = 0x1020010,
  TotalTime = 0x1020011,
  Application = 0x1020012,
  Creator = 0x1020013,
  LastModifiedBy = 0x1020014,
  Category = 0x1020015,
  Template = 0x1020016,
  Keywords = 0x1020017,
  Company = 0x102001B,
  Manager = 0x102001C,
  Created = 0x102001D,
  Modified = 0x102001E,
  LastPrinted = 0x1020031,
  HyperlinkBase = 0x1020037,
  Thumbnail = 0x1020038,

  // Kept as the texts that a file has for them.
  ScaleCrop = 0x1020040,
  LinksUpToDate = 0x1020041,
  SharedDoc = 0x1020042,
  HyperlinksChanged = 0x1020043,
  AppVersion = 0x1020044,
  DocSecurity = 0x1020045,
  Language = 0x1020046,
  ContentStatus = 0x1020047,
  Identifier = 0x1020048,
  Version = 0x1020049,
  /// The content type and the name of a thumbnail's part, when it is no metafile.
  ThumbnailType = 0x102004A,
  ThumbnailName = 0x102004B,
  /// The counts and the format that a document's own application keeps of it, as texts.
  Pages = 0x102004C,
  Words = 0x102004D,
  Characters = 0x102004E,
  PresentationFormat = 0x102004F,
  Lines = 0x1020050,
  Paragraphs = 0x1020051,
  Slides = 0x1020052,
  Notes = 0x1020053,
  HiddenSlides = 0x1020054,
  MultimediaClips = 0x1020055,
  CharactersWithSpaces = 0x1020056,
  /// The texts of the times of Created, Modified and LastPrinted as the file spelt them.
  CreatedText = 0x1020057,
  ModifiedText = 0x1020058,
  LastPrintedText = 0x1020059,
  /// The description as the file held it, before its line ends were made CR LF.
  DescriptionText = 0x102005A,
  /// The xml:lang that the file gave the elements of Title, Subject, Creator, Description,
  /// Language, Identifier and Keywords, as texts.
  TitleLang = 0x102005B,
  SubjectLang = 0x102005C,
  CreatorLang = 0x102005D,
  DescriptionLang = 0x102005E,
  LanguageLang = 0x102005F,
  IdentifierLang = 0x1020060,
  KeywordsLang = 0x1020061,
};

struct PropertyDate {
  /// An OLE date in local time.
  double days = 0;

  bool operator==(const PropertyDate&) const = default;
};

/// Bytes are the picture of a thumbnail.
using PropertyValue = std::variant<std::monostate, i32, double, PropertyDate, WStr, bool, Bytes>;

class KAttributes {
 public:
  struct Item {
    PropertyId id;
    PropertyValue value;
  };

  void Add(PropertyId id, PropertyValue value) { items_.push_back({id, std::move(value)}); }
  /// Room for that many, for attributes that are kept by the thousand.
  void Reserve(size_t count) { items_.reserve(count); }
  std::span<const Item> Items() const { return items_; }

  /// The first value of that id; null when there is none.
  const PropertyValue* Find(PropertyId id) const {
    const auto found = std::ranges::find(items_, id, &Item::id);
    return found == items_.end() ? nullptr : &found->value;
  }

  /// Null also for a value of another type.
  template <class T>
  const T* FindAs(PropertyId id) const {
    return std::get_if<T>(Find(id));
  }

 private:
  std::vector<Item> items_;
};

/// Is told each element of a replay: first what it is, then its attributes.
class IKContentHandler : public Interface {
 public:
  virtual void BeginElement(PropertyId element) = 0;
  virtual void StartElement(const KAttributes& attributes) = 0;
};

class IDocumentProperties : public Service<BookService::DocumentProperties> {
 public:
  /// Each attribute replaces the summary's of the same id. TotalTime, in minutes, is a double.
  virtual void LoadBuiltinProperties(const KAttributes& attributes) = 0;

  /// Appends a custom property: a Name, a Value and, when it is linked, a LinkTarget.
  virtual void LoadCustomProperty(const KAttributes& attributes) = 0;

  /// The summary, in which TotalTime is an integer, and then each custom property with all three of
  /// its attributes.
  virtual void Replay(IKContentHandler& handler) const = 0;
};

/// A property as the custom-properties part has it.
struct CustomPr {
  enum class Type { Unknown = 0, Integer = 3, Number = 5, Boolean = 11, Text = 31, Time = 64 };

  WStr name;
  std::optional<WStr> linkSource;
  Type type = Type::Unknown;
  WStr text;
  /// The local name of the value's element.
  WStr element{};
  /// As the file numbered it; none where it gave no number that fits.
  std::optional<i32> number{};
};

/// These parse the extended, the core and the custom properties. The first two leave out empty
/// texts and times of zero.
HOST_API KAttributes GetAppPr(OpenXmlPart& part);
HOST_API KAttributes GetCorePr(OpenXmlPart& part);
/// Hands over each custom property in turn, since a part may hold hundreds of thousands.
HOST_API void ReadCustomPrs(OpenXmlPart& part, const std::function<void(const CustomPr&)>& each);
