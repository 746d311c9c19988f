// The XML documents that applications and add-ins keep in a workbook.
#pragma once

#include <map>

#include "platform/stream.h"
#include "sdk/service.h"
#include "sdk/xml_namespaces.h"

struct Media;

inline constexpr std::string_view kCustomDataUri = SUITE_URI("/officeDocument/2013/vyxCustomData");

struct CustomXmlItem {
  /// A GUID in braces.
  WStr id;
  /// Well-formed when it comes from a file. Its declaration, if it names an encoding, names
  /// UTF-16.
  WStr text;
  /// The namespaces of the schemas that the item's properties name; none where they have no list of
  /// them at all.
  std::optional<std::vector<WStr>> schemas{std::in_place};
  /// The pictures of the book's pool that the text refers to, by relationship id.
  std::map<WStr, const Media*> images;
  /// It lasts only as long as the book is open.
  bool temporary = false;
};

/// What an extension of the host has attached to the shape of that name.
struct ExtensionObject {
  WStr name;
  WStr type;
  WStr data;
  /// The place in Items() of the document that holds it.
  size_t item = 0;
};

class ICustomXmlStore : public Service<BookService::CustomXml> {
 public:
  /// Appends an item, valid until the next is added, whose content may be in any encoding. The
  /// objects of an s:customData document join ExtensionObjects.
  virtual CustomXmlItem& AddPart(IStream& content, WStrView itemId) = 0;

  virtual std::span<const CustomXmlItem> Items() const = 0;
  virtual std::span<const ExtensionObject> ExtensionObjects() const = 0;
};
