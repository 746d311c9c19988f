// The frames that the readers and the writers of the XML side parts share.
#pragma once

#include <algorithm>

#include "filter/xmlparts/xml_writer.h"
#include "platform/stream.h"
#include "sdk/results.h"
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

/// Runs `read` on a side part, of which nothing is kept when its markup is damaged: the cells and
/// the sheets still open, which matters more. A part too large or deep still fails the open.
template <class Read>
void ReadUnlessDamaged(const Read& read) {
  const auto result = ResultOf(read);
  if (result != kDamagedPart) ThrowIfFailed(result);
}

/// Whether markup that is kept without being interpreted is one sound element, without a document
/// type, and so may be saved again. A part too large or deep still fails the open.
inline bool IsSoundMarkup(ByteView bytes, XmlAttrHandler& root) {
  const auto result =
      ResultOf([&] { ReadXml(*CreateMemoryStream(Bytes(bytes.begin(), bytes.end())), root); });
  if (result != kDamagedPart) ThrowIfFailed(result);
  return result == S_OK;
}

inline bool IsSoundMarkup(ByteView bytes) {
  XmlAttrDefaultHandler nothing;
  return IsSoundMarkup(bytes, nothing);
}

/// The same for markup that is kept without any relationships: an id that it names would lead
/// nowhere, which is damage as much as a broken tag is.
inline bool IsSoundUnrelatedMarkup(ByteView bytes) {
  class NamesNone final : public XmlAttrDefaultHandler {
   public:
    bool SetAttributes(XmlElement root) override {
      names_ = NamesARelationship(root);
      return false;
    }
    bool Names() const { return names_; }

   private:
    bool names_ = false;
  } check;
  return IsSoundMarkup(bytes, check) && !check.Names();
}

/// Whether such markup may also be saved as it is stored, which a reader then takes at the word
/// of its declaration.
inline bool IsSoundAsStored(ByteView bytes) {
  return IsSoundMarkup(bytes) && IsStoredInDeclaredEncoding(bytes);
}

inline bool IsSoundUnrelatedAsStored(ByteView bytes) {
  return IsSoundUnrelatedMarkup(bytes) && IsStoredInDeclaredEncoding(bytes);
}

/// Room for as many items as a root's count announces, which a file may exaggerate.
template <class Items>
void ReserveAnnounced(Items& items, XmlElement root) {
  constexpr i64 kMostReserved = 10'000;
  const auto count = root.IntAttr("count").value_or(0);
  items.reserve(static_cast<size_t>(std::clamp<i64>(count, 0, kMostReserved)));
}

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
