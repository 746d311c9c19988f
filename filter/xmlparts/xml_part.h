// The frames that the readers and the writers of the XML side parts share.
#pragma once

#include "filter/xmlparts/xml_writer.h"
#include "sdk/xml.h"

namespace xlsb {

/// The handler of a root element. Each child of one name reaches AddElementAttr, whole.
class KChildCollector : public XmlAttrDefaultHandler, private XmlAttrCallback {
 public:
  explicit KChildCollector(XmlName child) : child_(child) {}

  XmlAttrHandler* EnterSubElement(XmlName name) final {
    return name == child_ ? &builder_ : nullptr;
  }

 private:
  XmlName child_;
  XmlAttrBuilder builder_{*this};
};

/// Any of the spellings that the suite's vocabularies have for true.
inline bool IsTrueWord(WStrView text) {
  return text == u"true" || text == u"True" || text == u"on" || text == u"1" || text == u"t";
}

/// A whole part: the declaration, and a root around what `writeContent(KXmlWriter&)` writes.
template <class WriteContent>
void WriteXmlPart(OpenXmlPart& part, WStrView root, const WriteContent& writeContent) {
  KXmlWriter out(part);
  out.StartDocument();
  out.WriteElement(root, [&] { writeContent(out); });
  out.EndDocument();
}

}  // namespace xlsb
