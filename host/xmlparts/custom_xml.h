/*
 * Keeps the text of each part as an item and, beside it, the extension objects found in that text,
 * each with the index of its item.
 */
#pragma once

#include "sdk/custom_xml.h"

namespace host {

class CustomXmlStore final : public ICustomXmlStore {
 public:
  CustomXmlItem& AddPart(IStream& content, WStrView itemId) override;
  std::span<const CustomXmlItem> Items() const override { return items_; }
  std::span<const ExtensionObject> ExtensionObjects() const override { return objects_; }

 private:
  void AddExtensionObjects(WStrView text, size_t item);

  std::vector<CustomXmlItem> items_;
  std::vector<ExtensionObject> objects_;
};

}  // namespace host
