/*
 * Reads and writes the small properties part that gives a custom XML item its id and its list of
 * schemas. Reading looks names up in the root's own namespace and falls back to a new id or an
 * empty list when the part is of no use. Writing uses the fixed data store namespace with the ds
 * prefix.
 */
#include "filter/xmlparts/data_store_item.h"

#include "filter/xmlparts/xml_part.h"
#include "platform/text.h"
#include "sdk/package.h"

namespace xlsb {
namespace {

constexpr std::string_view kDataStoreUri =
    "http://schemas.openxmlformats.org/officeDocument/2006/customXml";

struct KCustomXmlPropsHandler final : XmlAttrDefaultHandler {
  bool SetAttributes(XmlElement root) override {
    itemId = root.TextAttr({root.Name().uri, "itemID"});
    return false;
  }

  WStr itemId;
};

/// The list of schemas, in the namespace of the root, as the id.
struct KSchemaRefsHandler final : XmlAttrDefaultHandler {
  bool SetAttributes(XmlElement root) override {
    const auto uri = root.Name().uri;
    const auto list = root.Child({uri, "schemaRefs"});
    if (!list) {
      // Resetting tells properties without a list apart from properties whose list is empty, and
      // WriteSchemaRefs keeps that difference on a save.
      schemas.reset();
      return false;
    }
    for (const auto ref : list.Children({uri, "schemaRef"})) {
      schemas->push_back(ref.TextAttr({uri, "uri"}));
    }
    return false;
  }

  // Starts as an empty list, which is what remains when the properties part is absent.
  std::optional<std::vector<WStr>> schemas{std::in_place};
};

void WriteSchemaRefs(KXmlWriter& out, const std::optional<std::vector<WStr>>& schemas) {
  if (!schemas) return;
  out.WriteElement(u"ds:schemaRefs", [&] {
    for (const auto& uri : *schemas) {
      out.WriteElement(u"ds:schemaRef", [&] { out.WriteAttr(u"ds:uri", uri); });
    }
  });
}

}  // namespace

WStr NewItemId() { return ToLower(GuidToText(NewGuid())); }

WStr ReadItemId(const OpenXmlPart& item) {
  KCustomXmlPropsHandler handler;
  if (auto* properties = item.FindPart(PartKind::CustomXmlProps)) {
    ReadUnlessDamaged([&] { properties->Read(handler); });
  }
  const auto guid = ParseGuid(handler.itemId);
  // Turning the GUID back into text and comparing requires the canonical form with braces, in
  // either case. The id is returned in the file's own spelling, since later comparisons heed case.
  return guid && EqualsNoCase(GuidToText(*guid), handler.itemId) ? handler.itemId : NewItemId();
}

std::optional<std::vector<WStr>> ReadItemSchemas(const OpenXmlPart& item) {
  KSchemaRefsHandler handler;
  if (auto* properties = item.FindPart(PartKind::CustomXmlProps)) {
    ReadUnlessDamaged([&] { properties->Read(handler); });
  }
  return std::move(handler.schemas);
}

void WriteDataStoreItem(OpenXmlPart& item, WStrView id,
                        std::initializer_list<std::string_view> schemas) {
  // The optional is engaged even for no schemas at all, so this overload leads to a schemaRefs
  // element in every case.
  std::optional<std::vector<WStr>> uris{std::in_place};
  for (const auto uri : schemas) uris->push_back(FromUtf8(uri));
  WriteDataStoreItem(item, id, uris);
}

void WriteDataStoreItem(OpenXmlPart& item, WStrView id,
                        const std::optional<std::vector<WStr>>& schemas) {
  WriteXmlPart(item.AddPart(PartKind::CustomXmlProps), u"ds:datastoreItem", [&](KXmlWriter& out) {
    out.WriteAttr(u"ds:itemID", id);
    out.DeclareNamespace(u"ds", kDataStoreUri);
    WriteSchemaRefs(out, schemas);
  });
}

}  // namespace xlsb
