/*
 * Reads the part of an ActiveX control into an ActiveXRecord and writes it back. The handler takes
 * the class id, license, persistence and binary data from the root element, then collects the
 * properties, where a font can hold a bag of its own. The writer goes through the same structure
 * and adds a new binary part for each block of data. Persistence words are kept beside their
 * decoded value, so that unknown or absent ones survive the round trip.
 */
#include "filter/vml/activex_part.h"

#include "filter/xmlparts/xml_writer.h"
#include "platform/mapping.h"
#include "sdk/package.h"
#include "sdk/results.h"
#include "sdk/xml.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

using Kind = CtrlPropData::Kind;

constexpr std::string_view kActiveX = "http://schemas.microsoft.com/office/2006/activeX";
constexpr XmlName kProperty{kActiveX, "ocxPr"};
constexpr XmlName kPersistence{kActiveX, "persistence"};

constexpr auto kPersistences = MakeMapping<WStrView, Persistence>({
    {u"persistStreamInit", Persistence::StreamInit},
    {u"persistStream", Persistence::Stream},
    {u"persistStorage", Persistence::Storage},
    {u"persistPropertyBag", Persistence::PropertyBag},
});

// Only a font has properties of its own, and none of them is a font.
constexpr int kMaxBagDepth = 8;

// Tells a missing attribute (no value) from a word that is not in the table (Unknown), as a font
// may name no persistence at all.
std::optional<Persistence> PersistenceOf(XmlElement element) {
  const auto word = element.Attr(kPersistence);
  if (!word) return std::nullopt;
  return kPersistences.Forward(*word).value_or(Persistence::Unknown);
}

/// A control that names none persists itself in a stream.
Persistence PersistenceNamed(WStrView word) {
  return word.empty() ? Persistence::StreamInit
                      : kPersistences.Forward(word).value_or(Persistence::Unknown);
}

/// The word that was read, while it still says the same.
WStrView PersistenceWord(Persistence persistence, const std::optional<WStr>& read) {
  // An empty word read as StreamInit stays empty, and an unknown word is repeated as it was. If
  // the word was persistStream and the value is now Storage, the test fails and persistStorage is
  // written.
  if (read && (persistence == Persistence::Unknown || PersistenceNamed(*read) == persistence)) {
    return *read;
  }
  return kPersistences.Backward(persistence).value_or(u"");
}

class KActivePartHandler final : public XmlAttrDefaultHandler, XmlAttrCallback {
 public:
  KActivePartHandler(const OpenXmlPart& part, ActiveXRecord& record)
      : part_(part), record_(record) {}

  bool SetAttributes(XmlElement root) override {
    record_.classId = root.Attr({kActiveX, "classid"}).value_or(u"");
    record_.license = root.Attr({kActiveX, "license"}).value_or(u"");
    // Set even when the attribute is missing, to an empty word, which PersistenceNamed takes for
    // StreamInit.
    record_.persistenceWord = root.Attr(kPersistence).value_or(u"");
    record_.persistence = PersistenceNamed(*record_.persistenceWord);
    record_.binary = ReadBinaryPart(root);
    return true;
  }

  XmlAttrHandler* EnterSubElement(XmlName name) override {
    // Only property elements are collected; for the others there is no handler.
    return name == kProperty ? &collector_ : nullptr;
  }

 private:
  void AddElementAttr(XmlElement element) override { AddProperty(element, record_.properties, 0); }

  // Adds one property to the bag, and through ReadFont calls itself for the properties of a font.
  void AddProperty(XmlElement element, PropertyBag& bag, int depth) const {
    // The properties of the control have depth 0 and those of its font 1, so depth 9 is the first
    // refused. This bounds the recursion on nested input; the record is marked as damaged but
    // keeps what was read.
    if (depth > kMaxBagDepth) {
      record_.damaged = true;
      return;
    }
    auto name = element.Attr({kActiveX, "name"}).value_or(u"");
    // A property is stored under its name, so one without a name is dropped.
    if (name.empty()) return;

    CtrlPropData property;
    property.value = element.Attr({kActiveX, "value"}).value_or(u"");
    for (const auto child : element.Children()) {
      if (child.Is({kActiveX, "picture"})) {
        // Replaces the whole property, the value attribute included. With several such children,
        // the last one counts.
        property = {.kind = Kind::Picture, .data = ReadBinaryPart(child)};
      } else if (child.Is({kActiveX, "font"})) {
        property = ReadFont(child, depth);
      }
    }
    // A later property of the same name takes the place of an earlier one.
    bag[std::move(name)] = std::move(property);
  }

  CtrlPropData ReadFont(XmlElement element, int depth) const {
    CtrlPropData font{.kind = Kind::Font,
                      .persistence = PersistenceOf(element),
                      .persistenceWord = element.Attr(kPersistence),
                      .data = ReadBinaryPart(element)};
    for (const auto child : element.Children(kProperty)) {
      AddProperty(child, font.subProps, depth + 1);
    }
    return font;
  }

  // Gives no value when the element has no id or the id leads to no part. A part that is there but
  // empty gives empty bytes, which are written again as a part.
  std::optional<Bytes> ReadBinaryPart(XmlElement element) const {
    const auto id = element.Attr({xmlns::kRelationships, "id"});
    auto* binary = id ? part_.FindPart(PartKind::ActiveXBinary, *id) : nullptr;
    return binary ? std::optional(ReadAll(*binary->GetStream())) : std::nullopt;
  }

  const OpenXmlPart& part_;
  ActiveXRecord& record_;
  // Holds a reference to this handler, which therefore must stay where it was built.
  XmlAttrBuilder collector_{*this};
};

class KActiveXPartWriter {
 public:
  explicit KActiveXPartWriter(OpenXmlPart& part) : part_(part), xml_(part) {}

  void Write(const ActiveXRecord& record) {
    xml_.StartDocument();
    xml_.WriteElement(u"ax:ocx", [&] {
      xml_.DeclareNamespace(u"ax", kActiveX);
      xml_.DeclareNamespace(u"r", xmlns::kRelationships);
      xml_.WriteAttrText(u"ax:classid", record.classId, u"");
      xml_.WriteAttrText(u"ax:license", record.license, u"");
      // The id is an attribute of the open root element, so it has to be written before the first
      // property opens a child element.
      WriteActiveXBinPart(record.binary);
      WritePersistence(record.persistence, record.persistenceWord);
      // Properties are written for a property bag alone; with another persistence, those left in
      // the record are not saved.
      if (record.persistence == Persistence::PropertyBag) WriteActiveXProperties(record.properties);
    });
    xml_.EndDocument();
  }

 private:
  void WriteActiveXProperties(const PropertyBag& bag) {
    for (const auto& entry : bag) {
      xml_.WriteElement(u"ax:ocxPr", [&] {
        xml_.WriteAttr(u"ax:name", entry.first);
        WriteValue(entry.second);
      });
    }
  }

  // Completes the open property element: a plain value becomes an attribute, a picture or a font a
  // child element.
  void WriteValue(const CtrlPropData& property) {
    switch (property.kind) {
      case Kind::Value: return xml_.WriteAttr(u"ax:value", property.value);
      case Kind::Picture:
        return xml_.WriteElement(u"ax:picture", [&] { WriteActiveXBinPart(property.data); });
      case Kind::Font: return xml_.WriteElement(u"ax:font", [&] { WriteFont(property); });
    }
  }

  void WriteFont(const CtrlPropData& font) {
    if (font.persistence) WritePersistence(*font.persistence, font.persistenceWord);
    // A font that names no persistence takes the second branch and writes its data, if it has
    // some.
    if (font.persistence == Persistence::PropertyBag) {
      WriteActiveXProperties(font.subProps);
    } else {
      WriteActiveXBinPart(font.data);
    }
  }

  void WritePersistence(Persistence persistence, const std::optional<WStr>& read) {
    xml_.WriteAttrText(u"ax:persistence", PersistenceWord(persistence, read), u"");
  }

  /// The open element gets the id of the new part.
  void WriteActiveXBinPart(const std::optional<Bytes>& content) {
    // Without content no part is added and the element gets no id, which reads back as no data.
    if (!content) return;
    auto& binary = part_.AddPart(PartKind::ActiveXBinary);
    binary.Persist(*content);
    xml_.WriteAttr(u"r:id", part_.IdOf(binary));
  }

  OpenXmlPart& part_;
  KXmlWriter xml_;
};

}  // namespace

// Properties are added to those that the record already holds, since the bag is not cleared first.
void ReadActiveXPart(OpenXmlPart& part, ActiveXRecord& record) {
  KActivePartHandler handler(part, record);
  part.Read(handler);
}

void WriteActiveXPart(OpenXmlPart& part, const ActiveXRecord& record) {
  KActiveXPartWriter(part).Write(record);
}

}  // namespace xlsb
