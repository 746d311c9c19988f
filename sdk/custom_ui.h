// The ribbon that a workbook brings along. Its markup is carried, never interpreted.
#pragma once

#include <map>

#include "sdk/service.h"

struct Media;

/// A book may have a document of each.
enum class CustomUiSchema { Of2006, Of2009 };

struct RibbonImage {
  /// Relative to the document, as the opened file had it; not to be trusted as a path.
  WStr fileName;
  /// In the book's pool; never null.
  const Media* picture = nullptr;
};

struct CustomUiDocument {
  Bytes content;
  /// By the ids that the content names them with.
  std::map<WStr, RibbonImage> images;
};

class ICustomUi : public Service<BookService::CustomUi> {
 public:
  /// Null when the book has none.
  virtual const CustomUiDocument* Document(CustomUiSchema schema) const = 0;
  virtual void SetDocument(CustomUiSchema schema, CustomUiDocument document) = 0;
};
