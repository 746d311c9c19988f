#include "host/xmlparts/custom_xml.h"

#include <QRegularExpression>
#include <QTextCodec>

#include "host/xml/xml_tree.h"
#include "platform/qt_text.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace host {
namespace {

constexpr int kMaxDeclarationLength = 256;

/// The first group is the name of the encoding.
QRegularExpressionMatch DeclaredEncoding(const QString& text) {
  static const QRegularExpression pattern(R"(^<\?xml\s[^>]*?encoding\s*=\s*["']([^"'>]*))");
  return pattern.match(text.left(kMaxDeclarationLength));
}

QTextCodec& CodecOf(const QByteArray& bytes) {
  if (auto* marked = QTextCodec::codecForUtfText(bytes, nullptr)) return *marked;
  if (bytes.startsWith(QByteArray("<\0", 2))) return *QTextCodec::codecForName("UTF-16LE");
  if (bytes.startsWith(QByteArray("\0<", 2))) return *QTextCodec::codecForName("UTF-16BE");

  // A declaration that can be read byte by byte is not in UTF-16, whatever it claims.
  const auto name = DeclaredEncoding(bytes.left(kMaxDeclarationLength)).captured(1);
  const bool isLegacy = !name.isEmpty() && !name.startsWith("UTF", Qt::CaseInsensitive);
  auto* declared = isLegacy ? QTextCodec::codecForName(name.toLatin1()) : nullptr;
  return declared ? *declared : *QTextCodec::codecForName("UTF-8");
}

WStr DecodeDocument(ByteView content) {
  // Qt counts the bytes of a text in an int.
  if (content.size() > std::numeric_limits<int>::max() / sizeof(char32_t)) Throw(kLimitExceeded);
  const auto bytes = QByteArray::fromRawData(AsChars(content).data(), std::ssize(content));
  auto text = CodecOf(bytes).toUnicode(bytes);
  const auto encoding = DeclaredEncoding(text);
  if (encoding.hasMatch()) {
    text.replace(encoding.capturedStart(1), encoding.capturedLength(1), "utf-16");
  }
  return ToWStr(text);
}

/// Any other spelling is saved as an ordinary item, so its objects must not be saved again.
bool IsCustomDataRoot(pugi::xml_node root) {
  return root.name() == std::string_view("s:customData") &&
         root.attribute("xmlns").value() == kCustomDataUri &&
         root.attribute("xmlns:s").value() == kCustomDataUri;
}

}  // namespace

CustomXmlItem& CustomXmlStore::AddPart(IStream& content, WStrView itemId) {
  auto& item = items_.emplace_back(CustomXmlItem{WStr(itemId), DecodeDocument(ReadAll(content))});
  AddExtensionObjects(item.text, items_.size() - 1);
  return item;
}

void CustomXmlStore::AddExtensionObjects(WStrView text, size_t item) {
  if (text.find(FromUtf8(kCustomDataUri)) == WStrView::npos) return;
  // An item that is not well-formed is just a text.
  pugi::xml_document document;
  if (Failed(ResultOf([&] { document = ParseXml(AsBytes(ToUtf8(text))); }))) return;
  if (!IsCustomDataRoot(document.document_element())) return;

  const auto list = ElementOf(document.document_element()).Child({kCustomDataUri, "extobjs"});
  for (const auto object : list.Children({kCustomDataUri, "extobj"})) {
    const auto info = object.Child({kCustomDataUri, "extobjdata"});
    objects_.push_back(
        {object.TextAttr("name"), info.TextAttr("type"), info.TextAttr("data"), item});
  }
}

}  // namespace host
