/*
 * Keeps one custom UI document for each schema: setting a schema again replaces its document, and
 * asking for one that was not set gives null.
 */
#pragma once

#include "sdk/custom_ui.h"

namespace host {

class CustomUi final : public ICustomUi {
 public:
  const CustomUiDocument* Document(CustomUiSchema schema) const override {
    const auto found = documents_.find(schema);
    return found == documents_.end() ? nullptr : &found->second;
  }

  void SetDocument(CustomUiSchema schema, CustomUiDocument document) override {
    documents_[schema] = std::move(document);
  }

 private:
  std::map<CustomUiSchema, CustomUiDocument> documents_;
};

}  // namespace host
