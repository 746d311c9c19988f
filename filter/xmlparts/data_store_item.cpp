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

}  // namespace

WStr NewItemId() { return ToLower(GuidToText(NewGuid())); }

WStr ReadItemId(const OpenXmlPart& item) {
  KCustomXmlPropsHandler handler;
  if (auto* properties = item.FindPart(PartKind::CustomXmlProps)) {
    ReadUnlessDamaged([&] { properties->Read(handler); });
  }
  const auto guid = ParseGuid(handler.itemId);
  return guid && EqualsNoCase(GuidToText(*guid), handler.itemId) ? handler.itemId : NewItemId();
}

void WriteDataStoreItem(OpenXmlPart& item, WStrView id,
                        std::initializer_list<std::string_view> schemas) {
  WriteXmlPart(item.AddPart(PartKind::CustomXmlProps), u"ds:datastoreItem", [&](KXmlWriter& out) {
    out.WriteAttr(u"ds:itemID", id);
    out.DeclareNamespace(u"ds", kDataStoreUri);
    out.WriteElement(u"ds:schemaRefs", [&] {
      for (const auto uri : schemas) {
        out.WriteElement(u"ds:schemaRef", [&] { out.WriteAttr(u"ds:uri", FromUtf8(uri)); });
      }
    });
  });
}

}  // namespace xlsb
