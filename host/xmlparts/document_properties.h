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
  /// Each custom property's attributes end to end, as their ids, the types of their values and the
  /// values: a book may hold hundreds of thousands, and a list of attributes took some five times
  /// the room of what they hold.
  std::vector<Bytes> custom_;
};

}  // namespace host
