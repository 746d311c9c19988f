#pragma once

#include <map>

#include "sdk/document_properties.h"

namespace host {

class DocumentProperties final : public IDocumentProperties {
 public:
  void LoadBuiltinProperties(const KAttributes& attributes) override;
  void LoadCustomProperty(const KAttributes& attributes) override;
  void Replay(IKContentHandler& handler) const override;

 private:
  std::map<PropertyId, PropertyValue> summary_;
  std::vector<KAttributes> custom_;
};

}  // namespace host
