#pragma once

#include "sdk/service.h"

class IXmlWriter;
class OpenXmlPart;

/// The book's DrawingML theme. A book that has read none has a default one.
class ITheme : public Service<BookService::Theme> {
 public:
  /// Takes the theme of an opened part, with the images that it relates to.
  virtual void ReadTheme(OpenXmlPart& part) = 0;

  /// Writes the root element into `writer`, and adds the images to `part`, which it stands in.
  virtual void WriteTheme(IXmlWriter& writer, OpenXmlPart& part) const = 0;
};
