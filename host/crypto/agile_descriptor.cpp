/*
 * Converts between the encryption XML and an AgileDescriptor. ParseAgileDescriptor reads the
 * package's parameters from keyData, the password's from the first encryptedKey it finds, and the
 * integrity values from dataIntegrity; ToXml writes the same elements back. ReadParameters and
 * WriteParameters serve both keyData and encryptedKey, which share these attributes, and binary
 * values travel as Base64.
 */
#include "host/crypto/agile_descriptor.h"

#include <QByteArray>
#include <algorithm>
#include <climits>

#include "host/xml/xml_tree.h"
#include "platform/mapping.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace host {
namespace {

constexpr const char* kEncryption = "http://schemas.microsoft.com/office/2006/encryption";
constexpr const char* kPassword = "http://schemas.microsoft.com/office/2006/keyEncryptor/password";

constexpr auto kChainings = MakeMapping<WStrView, Chaining>({
    {u"ChainingModeCBC", Chaining::Cbc},
    {u"ChainingModeCFB", Chaining::Cfb},
});

// A missing attribute gives empty bytes. Qt's decoder skips characters outside the Base64
// alphabet, so damaged text gives other bytes and not an error.
Bytes BinaryAttribute(XmlElement element, const char* name) {
  const auto text = ToUtf8(element.Attr(name).value_or(WStr()));
  const auto bytes = QByteArray::fromBase64(QByteArray::fromStdString(text));
  return {bytes.begin(), bytes.end()};
}

void SetBinaryAttribute(pugi::xml_node node, const char* name, ByteView bytes) {
  const QByteArray raw(AsChars(bytes).data(), static_cast<int>(bytes.size()));
  node.append_attribute(name) = raw.toBase64().constData();
}

// A missing element counts as damage, and values that are not handled here as unsupported. An
// absent keyBits becomes 0 and an absent chaining empty text, so both end as unsupported. For 256
// bits, keySize is 32 bytes.
AgileParameters ReadParameters(XmlElement element) {
  if (!element) Throw(kDamagedEncryption);
  const auto chaining = kChainings.Forward(element.Attr("cipherChaining").value_or(WStr()));
  const auto keyBits = element.IntAttr("keyBits").value_or(0);
  const bool aesKey = keyBits == 128 || keyBits == 192 || keyBits == 256;
  if (element.Attr("cipherAlgorithm") != u"AES" || !aesKey || !chaining) {
    Throw(kUnsupportedEncryption);
  }
  return {.hashAlgorithm = element.Attr("hashAlgorithm").value_or(WStr()),
          .keySize = static_cast<size_t>(keyBits) / CHAR_BIT,
          .chaining = *chaining,
          .salt = BinaryAttribute(element, "saltValue")};
}

// The sizes are derived from the salt, the key and the digest, and of them ReadParameters takes
// only keyBits back. A 16-byte salt with AES-256 and SHA-512 gives a saltSize of 16, 256 keyBits
// and a hashSize of 64.
void WriteParameters(pugi::xml_node node, const AgileParameters& parameters) {
  node.append_attribute("saltSize") = parameters.salt.size();
  node.append_attribute("blockSize") = kAesBlockSize;
  node.append_attribute("keyBits") = parameters.keySize * CHAR_BIT;
  node.append_attribute("hashSize") = Digest(parameters.hashAlgorithm).Size();
  node.append_attribute("cipherAlgorithm") = "AES";
  // Every Chaining value needs a row in kChainings, or there is nothing to dereference here.
  node.append_attribute("cipherChaining") =
      ToUtf8(*kChainings.Backward(parameters.chaining)).c_str();
  node.append_attribute("hashAlgorithm") = ToUtf8(parameters.hashAlgorithm).c_str();
  SetBinaryAttribute(node, "saltValue", parameters.salt);
}

// A file may list encryptors of other kinds, such as certificates, so the search goes on until one
// holds a key for a password.
XmlElement FindPasswordKey(XmlElement root) {
  for (const auto encryptor : root.Child({kEncryption, "keyEncryptors"}).Children()) {
    if (const auto key = encryptor.Child({kPassword, "encryptedKey"})) return key;
  }
  Throw(kUnsupportedEncryption);
}

}  // namespace

AgileDescriptor ParseAgileDescriptor(ByteView xml) {
  const auto document = ParseXml(xml);
  const auto root = ElementOf(document.document_element());
  const auto integrity = root.Child({kEncryption, "dataIntegrity"});
  const auto key = FindPasswordKey(root);
  // Clamping keeps the later cast from wrapping: -1 would become 4294967295, and here becomes 0.
  const auto spinCount = std::clamp<i64>(key.IntAttr("spinCount").value_or(0), 0, UINT32_MAX);
  return {.package = ReadParameters(root.Child({kEncryption, "keyData"})),
          .encryptedHmacKey = BinaryAttribute(integrity, "encryptedHmacKey"),
          .encryptedHmacValue = BinaryAttribute(integrity, "encryptedHmacValue"),
          .password = ReadParameters(key),
          .spinCount = static_cast<u32>(spinCount),
          .encryptedVerifierHashInput = BinaryAttribute(key, "encryptedVerifierHashInput"),
          .encryptedVerifierHashValue = BinaryAttribute(key, "encryptedVerifierHashValue"),
          .encryptedKeyValue = BinaryAttribute(key, "encryptedKeyValue")};
}

Bytes ToXml(const AgileDescriptor& descriptor) {
  pugi::xml_document document;
  auto root = document.append_child("encryption");
  // keyData and its siblings take the default namespace, while the `p` prefix puts encryptedKey in
  // the password namespace, where FindPasswordKey looks for it.
  root.append_attribute("xmlns") = kEncryption;
  root.append_attribute("xmlns:p") = kPassword;
  WriteParameters(root.append_child("keyData"), descriptor.package);

  const auto integrity = root.append_child("dataIntegrity");
  SetBinaryAttribute(integrity, "encryptedHmacKey", descriptor.encryptedHmacKey);
  SetBinaryAttribute(integrity, "encryptedHmacValue", descriptor.encryptedHmacValue);

  auto encryptor = root.append_child("keyEncryptors").append_child("keyEncryptor");
  encryptor.append_attribute("uri") = kPassword;
  auto key = encryptor.append_child("p:encryptedKey");
  key.append_attribute("spinCount") = descriptor.spinCount;
  WriteParameters(key, descriptor.password);
  SetBinaryAttribute(key, "encryptedVerifierHashInput", descriptor.encryptedVerifierHashInput);
  SetBinaryAttribute(key, "encryptedVerifierHashValue", descriptor.encryptedVerifierHashValue);
  SetBinaryAttribute(key, "encryptedKeyValue", descriptor.encryptedKeyValue);
  return ToXmlPart(root);
}

}  // namespace host
