#include "host/xmlparts/document_properties.h"

#include <gtest/gtest.h>

namespace test {
namespace {

/// The attributes of each custom property that a replay gives.
class CustomProperties : public IKContentHandler {
 public:
  void BeginElement(PropertyId element) override {
    inCustom_ = element == PropertyId::CustomProperty;
  }
  void StartElement(const KAttributes& attributes) override {
    if (!inCustom_) return;
    auto& items = properties.emplace_back();
    for (const auto& item : attributes.Items()) items.emplace_back(item.id, item.value);
  }

  std::vector<std::vector<std::pair<PropertyId, PropertyValue>>> properties;

 private:
  bool inCustom_ = false;
};

// A property keeps every value as it was given, of each type, in its order, and gains an empty
// link where it had none.
TEST(DocumentProperties, ACustomPropertyComesBackAsItWasLoaded) {
  const std::vector<std::pair<PropertyId, PropertyValue>> values = {
      {PropertyId::Name, WStr(u"Größe \u20ac")},
      {PropertyId::Value, std::monostate{}},
      {PropertyId::Value, -7},
      {PropertyId::Value, 2.5},
      {PropertyId::Value, PropertyDate{45000.25}},
      {PropertyId::Value, true},
      {PropertyId::Value, Bytes{0, 1, 0xFF}},
      {PropertyId::ValueText, WStr()},
  };
  host::DocumentProperties properties;
  KAttributes loaded;
  for (const auto& [id, value] : values) loaded.Add(id, value);
  properties.LoadCustomProperty(loaded);
  KAttributes linked;
  linked.Add(PropertyId::LinkTarget, WStr(u"A1"));
  properties.LoadCustomProperty(linked);

  CustomProperties replayed;
  properties.Replay(replayed);
  auto withLink = values;
  withLink.emplace_back(PropertyId::LinkTarget, WStr());
  ASSERT_EQ(replayed.properties.size(), 2u);
  EXPECT_EQ(replayed.properties[0], withLink);
  EXPECT_EQ(
      replayed.properties[1],
      (std::vector<std::pair<PropertyId, PropertyValue>>{{PropertyId::LinkTarget, WStr(u"A1")}}));
}

}  // namespace
}  // namespace test
