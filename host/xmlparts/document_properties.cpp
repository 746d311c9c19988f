#include "host/xmlparts/document_properties.h"

#include <limits>

namespace host {
namespace {

i32 WholeMinutes(double minutes) {
  return minutes > 0 ? static_cast<i32>(std::min<double>(minutes, std::numeric_limits<i32>::max()))
                     : 0;
}

}  // namespace

void DocumentProperties::LoadBuiltinProperties(const KAttributes& attributes) {
  for (const auto& item : attributes.Items()) summary_[item.id] = item.value;
  if (const auto* minutes = attributes.FindAs<double>(PropertyId::TotalTime)) {
    summary_[PropertyId::TotalTime] = WholeMinutes(*minutes);
  }
}

void DocumentProperties::LoadCustomProperty(const KAttributes& attributes) {
  const bool linked = attributes.Find(PropertyId::LinkTarget);
  KAttributes property;
  property.Reserve(attributes.Items().size() + (linked ? 0 : 1));
  for (const auto& item : attributes.Items()) property.Add(item.id, item.value);
  if (!linked) property.Add(PropertyId::LinkTarget, WStr());
  custom_.push_back(std::move(property));
}

void DocumentProperties::Replay(IKContentHandler& handler) const {
  KAttributes summary;
  for (const auto& [id, value] : summary_) summary.Add(id, value);
  handler.BeginElement(PropertyId::Summary);
  handler.StartElement(summary);
  for (const auto& property : custom_) {
    handler.BeginElement(PropertyId::CustomProperty);
    handler.StartElement(property);
  }
}

}  // namespace host
