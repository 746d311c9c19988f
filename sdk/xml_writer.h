#pragma once

#include "platform/types.h"
#include "sdk/host_api.h"

/// The filter's XML writer, as the host writes into it: forward only, with names as given and
/// namespaces as plain attributes. A failed write throws UbfException.
class IXmlWriter : public Interface {
 public:
  virtual void StartElement(WStrView name) = 0;
  virtual void EndElement(WStrView name) = 0;

  /// Only while a start tag is open.
  virtual void WriteAttr(WStrView name, WStrView value) = 0;
  virtual void WriteAttrRaw(WStrView name, WStrView escapedValue) = 0;

  virtual void WriteText(WStrView text) = 0;
  virtual void WriteRaw(WStrView markup) = 0;
  virtual void WriteRawBytes(std::string_view utf8Markup) = 0;
};
