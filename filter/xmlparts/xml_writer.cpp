/*
 * Writes XML as UTF-8 for callers that hold UTF-16. The typed methods turn their value into text
 * and end in WriteAttr or WriteText, which convert it in a scratch buffer and pass it to out_.
 * Attributes have to follow the start of their element, before any content, and EndDocument comes
 * last because it commits the output and detaches the stream.
 */
#include "filter/xmlparts/xml_writer.h"

#include <cmath>

#include "platform/date_time.h"
#include "platform/text.h"
#include "sdk/package.h"

namespace xlsb {
namespace {

constexpr WStrView kDeclaration =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
/// As many digits as a number needs to read back as itself: 16 mostly, 17 for some.
WStr NumberText(double value) {
  constexpr int kCommonDigits = 16;
  constexpr int kAllDigits = 17;
  auto text = DoubleToText(value, kCommonDigits);
  // 0.1 reads back from 16 digits and stays short. The sum of 0.1 and 0.2 does not, as 16 digits
  // make it 0.3, so it is written with 17 as 0.30000000000000004.
  return ParseDouble(text) == value ? text : DoubleToText(value, kAllDigits);
}
constexpr int kFloatDecimals = 6;

// The result is a view of `scratch` and lasts until that buffer is used again. Text ends at its
// first null character, which XML cannot hold; without one, find returns npos and the whole text
// is taken.
std::string_view ConvertUtf16ToUtf8(WStrView text, std::string& scratch) {
  scratch.clear();
  AppendUtf8(scratch, text.substr(0, text.find(u'\0')));
  return scratch;
}

// For the methods whose names end in A, which take bytes in code page 936, unlike WriteRawBytes,
// which takes UTF-8.
WStr WidenCp936(std::string_view text) { return FromCodePage(text, 936); }

bool IsSkipped(double value, std::optional<double> skipped) {
  // Absorbs rounding, so 0.5000000001 is skipped where 0.5 is the value to skip. Without such a
  // value nothing is skipped.
  constexpr double kTolerance = 1e-9;
  return skipped && std::abs(value - *skipped) < kTolerance;
}

// The two Rgb forms drop the top byte, which Hex32 keeps: 0x80112233 becomes 112233 in the one and
// 80112233 in the other. Hex16 keeps the low 16 bits.
WStr Spelt(u32 value, UIntFormat format) {
  constexpr u32 kRgbMask = 0xFFFFFF;
  switch (format) {
    case UIntFormat::Rgb: return HexToText(value & kRgbMask, 6);
    case UIntFormat::HashRgb: return u'#' + HexToText(value & kRgbMask, 6);
    case UIntFormat::Hex32: return HexToText(value, 8);
    case UIntFormat::Hex16: return HexToText(static_cast<u16>(value), 4);
    case UIntFormat::Decimal: break;
  }
  return IntToText(value);
}

}  // namespace

KXmlWriter::KXmlWriter(OpenXmlPart& part) : out_(part.GetStream()), part_(&part) {}

// An empty prolog differs from none: it is written as it stands, so no declaration appears.
void KXmlWriter::StartDocument(std::optional<WStrView> prolog) {
  WriteRaw(prolog.value_or(kDeclaration));
}

void KXmlWriter::EndDocument() {
  // The order matters: the output is committed while the sink is still attached, and the part is
  // finished only after that.
  out_.Commit();
  out_.SetSink(nullptr);
  if (part_) part_->Finish();
}

void KXmlWriter::StartElement(WStrView name) { out_.StartElement(ConvertUtf16ToUtf8(name, name_)); }

void KXmlWriter::EndElement(WStrView name) { out_.EndElement(ConvertUtf16ToUtf8(name, name_)); }

void KXmlWriter::WriteAttr(WStrView name, WStrView value) {
  // Two buffers are needed because both views must last through this one call; in a shared one the
  // value would overwrite the name.
  out_.WriteAttribute(ConvertUtf16ToUtf8(name, name_), ConvertUtf16ToUtf8(value, value_));
}

// The caller must have escaped the value, as it goes out unchanged apart from its encoding.
void KXmlWriter::WriteAttrRaw(WStrView name, WStrView escapedValue) {
  out_.WriteRawAttribute(ConvertUtf16ToUtf8(name, name_), ConvertUtf16ToUtf8(escapedValue, value_));
}

void KXmlWriter::WriteText(WStrView text) {
  out_.WriteEscapedText(ConvertUtf16ToUtf8(text, value_));
}

void KXmlWriter::WriteRaw(WStrView markup) { out_.WriteRaw(ConvertUtf16ToUtf8(markup, value_)); }

void KXmlWriter::WriteRawBytes(std::string_view utf8Markup) {
  if (!utf8Markup.empty()) out_.WriteRaw(utf8Markup);
}

void KXmlWriter::WriteTextElement(WStrView name, WStrView text) {
  WriteElement(name, [&] { WriteText(text); });
}

void KXmlWriter::DeclareNamespace(WStrView prefix, std::string_view uri) {
  // An empty prefix gives xmlns, and s gives xmlns:s. The uri is narrow text and needs no
  // conversion.
  name_ = prefix.empty() ? "xmlns" : "xmlns:";
  AppendUtf8(name_, prefix);
  out_.WriteAttribute(name_, uri);
}

void KXmlWriter::WriteAttrText(WStrView name, WStrView value, WStrView skipped) {
  if (value != skipped) WriteAttr(name, value);
}

void KXmlWriter::WriteAttrBool(WStrView name, bool value, std::optional<bool> skipped) {
  // An empty optional equals neither true nor false, so without `skipped` the attribute is always
  // written.
  if (value != skipped) WriteAttr(name, value ? u"1" : u"0");
}

void KXmlWriter::WriteAttrBool(WStrView name, bool value, BoolSpelling asRead,
                               std::optional<bool> skipped) {
  // A spelling that has a word is written even where the value equals `skipped`; only the others
  // fall back to 1 and 0 and may be left out.
  if (const auto word = BoolWord(asRead, value)) return WriteAttr(name, *word);
  WriteAttrBool(name, value, skipped);
}

void KXmlWriter::WriteAttrInt(WStrView name, i64 value, std::optional<i64> skipped) {
  if (value != skipped) WriteAttr(name, IntToText(value));
}

void KXmlWriter::WriteAttrUInt(WStrView name, u32 value, UIntFormat format,
                               std::optional<u32> skipped) {
  if (value != skipped) WriteAttr(name, Spelt(value, format));
}

void KXmlWriter::WriteAttrFloat(WStrView name, float value, std::optional<float> skipped) {
  if (!IsSkipped(value, skipped)) WriteAttr(name, FixedToText(value, kFloatDecimals));
}

void KXmlWriter::WriteAttrDouble(WStrView name, double value, std::optional<double> skipped) {
  if (!IsSkipped(value, skipped)) WriteAttr(name, NumberText(value));
}

void KXmlWriter::WriteAttrGuid(WStrView name, const GUID& value) {
  WriteAttr(name, GuidToText(value));
}

void KXmlWriter::WriteAttrDate(WStrView name, double oleDate) {
  WriteAttr(name, DateTimeToText(FromOleDate(oleDate)));
}

// Element text uses the words, whereas WriteAttrBool without a spelling uses 1 and 0.
void KXmlWriter::WriteBool(bool value) { WriteText(value ? u"true" : u"false"); }

void KXmlWriter::WriteInt(i64 value) { WriteText(IntToText(value)); }

void KXmlWriter::WriteFormattedUInt(u32 value, UIntFormat format) {
  WriteText(Spelt(value, format));
}

void KXmlWriter::WriteDouble(double value) { WriteText(NumberText(value)); }

void KXmlWriter::WriteAttrTextA(WStrView name, std::string_view value) {
  WriteAttr(name, WidenCp936(value));
}

void KXmlWriter::WriteStringA(std::string_view text) { WriteText(WidenCp936(text)); }

// Widened like the other texts but not escaped, so the bytes must already be sound markup.
void KXmlWriter::WriteRawA(std::string_view markup) { WriteRaw(WidenCp936(markup)); }

}  // namespace xlsb
