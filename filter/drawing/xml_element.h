/*
 * Writes XML elements around callbacks, so that nested calls give nested elements and each start
 * gets its matching end.
 */
#pragma once

#include <initializer_list>
#include <utility>

#include "sdk/xml_writer.h"

namespace xlsb {

using XmlAttributes = std::initializer_list<std::pair<WStrView, WStrView>>;

/// An element around whatever `writeContent` writes.
template <class WriteContent>
void WriteElement(IXmlWriter& writer, WStrView name, XmlAttributes attributes,
                  const WriteContent& writeContent) {
  writer.StartElement(name);
  for (const auto& [attribute, value] : attributes) writer.WriteAttr(attribute, value);
  // The callback may still add attributes of its own, provided that it does so before any content.
  writeContent();
  writer.EndElement(name);
}

inline void WriteElement(IXmlWriter& writer, WStrView name, XmlAttributes attributes = {}) {
  WriteElement(writer, name, attributes, [] {});
}

}  // namespace xlsb
