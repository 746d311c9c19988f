#include "host/workbook/theme.h"

#include <string>
#include <utility>
#include <vector>

#include "host/workbook/default_theme.h"
#include "host/xml/xml_tree.h"
#include "platform/scope_exit.h"
#include "platform/text.h"
#include "sdk/format.h"
#include "sdk/results.h"
#include "sdk/xml_namespaces.h"

namespace host {
namespace {

/// By the index of a cell's colour, which has light before dark, unlike the scheme itself.
constexpr std::string_view kSchemeColorNames[] = {
    "lt1",     "dk1",     "lt2",     "dk2",     "accent1", "accent2",
    "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink",
};

constexpr u32 kBlack = argb::Opaque(0, 0, 0);

XmlElement DrawingChild(XmlElement parent, std::string_view name) {
  return parent.Child({xmlns::kDrawing, name});
}

u32 RgbOf(XmlElement schemeEntry) {
  constexpr int kHexadecimal = 16;
  auto text = DrawingChild(schemeEntry, "srgbClr").Attr("val");
  if (!text) text = DrawingChild(schemeEntry, "sysClr").Attr("lastClr");
  return kBlack | static_cast<u32>(ParseInt(text.value_or(WStr()), kHexadecimal).value_or(0));
}

WStr ImageName(WStrView url) {
  const size_t dot = url.find_last_of(u"./");
  const bool hasExtension = dot != WStrView::npos && url[dot] == u'.';
  return u"xl/media/image#" + WStr(hasExtension ? url.substr(dot) : u".bin");
}

using IdsAsRead = std::vector<std::pair<pugi::xml_attribute, std::string>>;

/// An id that is not in `newIds` led nowhere, and is emptied. Each id as it was goes to `asRead`.
void ReissueIds(pugi::xml_node element, const std::map<WStr, WStr>& newIds, IdsAsRead& asRead) {
  for (auto attribute : element.attributes()) {
    if (NameOf(element, attribute).uri != xmlns::kRelationships) continue;
    asRead.emplace_back(attribute, attribute.value());
    const auto found = newIds.find(FromUtf8(attribute.value()));
    attribute.set_value(found != newIds.end() ? ToUtf8(found->second).c_str() : "");
  }
  for (const auto child : element.children()) ReissueIds(child, newIds, asRead);
}

}  // namespace

Theme::Theme() { SetXml(ParseXml(AsBytes(kDefaultTheme))); }

void Theme::SetXml(pugi::xml_document xml) {
  xml_ = std::move(xml);
  const auto root = ElementOf(xml_.document_element());
  const auto scheme = DrawingChild(DrawingChild(root, "themeElements"), "clrScheme");
  for (size_t i = 0; i < schemeColors_.size(); ++i) {
    schemeColors_[i] = RgbOf(DrawingChild(scheme, kSchemeColorNames[i]));
  }
}

u32 Theme::SchemeColor(u32 index) const {
  return index < schemeColors_.size() ? schemeColors_[index] : kBlack;
}

void Theme::ReadTheme(OpenXmlPart& part) {
  // Another part that a damaged relationship names as the theme is damage like any other: saved
  // as the theme, it would be refused.
  auto text = ReadAll(*part.GetStream());
  auto document = ParseXml(std::move(text));
  if (ElementOf(document.document_element()).Name() != XmlName(xmlns::kDrawing, "theme")) {
    Throw(kDamagedPart);
  }
  SetXml(std::move(document));
  images_.clear();
  links_.clear();
  std::map<const OpenXmlPart*, size_t> places;
  for (const auto& relationship : part.Relationships()) {
    if (relationship.external) {
      links_.push_back({relationship.id, WStr(relationship.type), relationship.target});
    } else if (auto* image = relationship.part) {
      const auto [place, added] = places.try_emplace(image, images_.size());
      if (added) {
        PartType type{WStr(relationship.type), image->ContentType(),
                      ImageName(image->GetPartUrl())};
        images_.push_back({std::move(type), ReadAll(*image->GetStream()), {}});
      }
      images_[place->second].ids.push_back(relationship.id);
    }
  }
}

std::map<WStr, WStr> Theme::AddRelationships(OpenXmlPart& part) const {
  std::map<WStr, WStr> newIds;
  for (const auto& image : images_) {
    OpenXmlPart& imagePart = part.AddPart(image.type);
    imagePart.Persist(image.content);
    const WStr newId = part.IdOf(imagePart);
    for (const auto& id : image.ids) newIds[id] = newId;
  }
  for (const auto& link : links_) {
    newIds[link.id] = part.AddExternalRelationship(link.type, link.target);
  }
  return newIds;
}

void Theme::WriteTheme(IXmlWriter& writer, OpenXmlPart& part) const {
  // The ids are issued anew in the theme's own tree while it is written, and given back after,
  // since a copy of a large tree would take as much memory again.
  IdsAsRead asRead;
  const ScopeExit restore([&] {
    for (auto& [attribute, value] : asRead) attribute.set_value(value.c_str());
  });
  ReissueIds(xml_.document_element(), AddRelationships(part), asRead);
  WriteMarkup(writer, xml_.document_element());
}

}  // namespace host
