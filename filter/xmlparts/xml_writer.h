#pragma once

#include <optional>

#include "filter/xmlparts/buffered_stream.h"
#include "sdk/bool_spelling.h"
#include "sdk/xml_writer.h"

class OpenXmlPart;

namespace xlsb {

/// How an unsigned number is spelt.
enum class UIntFormat {
  Rgb = 0,      ///< FF8000
  HashRgb = 1,  ///< #FF8000
  Decimal = 2,
  Hex32 = 3,
  Hex16 = 4,
};

/// The one serialiser of every XML part: StartDocument, the elements in order, EndDocument.
class KXmlWriter final : public IXmlWriter {
 public:
  explicit KXmlWriter(OpenXmlPart& part);
  explicit KXmlWriter(IStream& sink) : out_(&sink) {}

  /// Writes the usual declaration, or `prolog` in its place.
  void StartDocument(std::optional<WStrView> prolog = std::nullopt);

  /// Writes out what is buffered, commits the sink, and finishes the part when there is one.
  void EndDocument();

  /// In place of EndDocument, for a document that must not be committed.
  void Abandon() { out_.Abandon(); }

  void StartElement(WStrView name) override;
  void EndElement(WStrView name) override;
  void WriteAttr(WStrView name, WStrView value) override;
  void WriteAttrRaw(WStrView name, WStrView escapedValue) override;
  void WriteText(WStrView text) override;
  void WriteRaw(WStrView markup) override;
  void WriteRawBytes(std::string_view utf8Markup) override;

  /// An element around whatever `writeContent` writes, attributes first.
  template <class WriteContent>
  void WriteElement(WStrView name, WriteContent writeContent) {
    StartElement(name);
    writeContent();
    EndElement(name);
  }

  void WriteTextElement(WStrView name, WStrView text);

  /// An xmlns attribute; an empty prefix declares the default namespace.
  void DeclareNamespace(WStrView prefix, std::string_view uri);

  // An attribute whose value equals `skipped` is left out.
  void WriteAttrText(WStrView name, WStrView value, WStrView skipped);
  void WriteAttrBool(WStrView name, bool value, std::optional<bool> skipped = {});
  /// In the file's spelling where it gave one, even where it is `skipped`.
  void WriteAttrBool(WStrView name, bool value, BoolSpelling asRead,
                     std::optional<bool> skipped = {});
  void WriteAttrInt(WStrView name, i64 value, std::optional<i64> skipped = {});
  void WriteAttrUInt(WStrView name, u32 value, UIntFormat format, std::optional<u32> skipped = {});
  void WriteAttrFloat(WStrView name, float value, std::optional<float> skipped = {});
  void WriteAttrDouble(WStrView name, double value, std::optional<double> skipped = {});
  void WriteAttrGuid(WStrView name, const GUID& value);
  void WriteAttrDate(WStrView name, double oleDate);

  void WriteBool(bool value);
  void WriteInt(i64 value);
  void WriteFormattedUInt(u32 value, UIntFormat format);
  void WriteDouble(double value);

  // Narrow text is in code page 936.
  void WriteAttrTextA(WStrView name, std::string_view value);
  void WriteStringA(std::string_view text);
  void WriteRawA(std::string_view markup);

 private:
  KBufferedStream out_;
  OpenXmlPart* part_ = nullptr;
  // Scratch for conversions, so that a call seldom allocates.
  std::string name_;
  std::string value_;
};

}  // namespace xlsb
