/*
 * Converts text between UTF-16 and other encodings, compares and cuts it, and turns numbers into
 * text and back. Case mapping goes one unit at a time, so lengths stay the same. Number conversion
 * runs through Printed and Parsed, which use the standard library's locale-independent functions.
 */
#include "platform/text.h"

#include <QTextCodec>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/qt_text.h"

namespace {

char16_t Upper(char16_t unit) {
  if (unit >= 0x80) return QChar(unit).toUpper().unicode();
  return unit >= u'a' && unit <= u'z' ? unit - u'a' + u'A' : unit;
}

char16_t Lower(char16_t unit) { return QChar(unit).toLower().unicode(); }

WStr Mapped(WStrView text, char16_t (*map)(char16_t)) {
  WStr result(text);
  std::transform(result.begin(), result.end(), result.begin(), map);
  return result;
}

// In UTF-8 a lead byte says how many continuation bytes follow, and each of those carries six bits.
void AppendCodePoint(std::string& out, u32 point) {
  constexpr std::array<u8, 4> kLeads{0x00, 0xC0, 0xE0, 0xF0};
  constexpr int kContinuationBits = 6;
  constexpr u32 kContinuationMask = (1u << kContinuationBits) - 1;
  constexpr u8 kContinuation = 0x80;
  // Worked for 0x20AC: two bytes trail, the lead is 0xE0 | 0x2 = 0xE2, and the six-bit groups 0x02
  // and 0x2C give 0x82 and 0xAC.
  const int trailing = point < 0x80 ? 0 : point < 0x800 ? 1 : point < 0x10000 ? 2 : 3;
  out += static_cast<char>(kLeads[trailing] | point >> (kContinuationBits * trailing));
  for (int i = trailing - 1; i >= 0; --i) {
    out +=
        static_cast<char>(kContinuation | (point >> (kContinuationBits * i) & kContinuationMask));
  }
}

template <class... Arguments>
WStr Printed(Arguments... arguments) {
  // Room for the largest double in fixed notation.
  std::array<char, 400> digits;
  return {digits.begin(), std::to_chars(digits.begin(), digits.end(), arguments...).ptr};
}

template <class Number, class... Options>
std::optional<Number> Parsed(WStrView text, Options... options) {
  text = Trimmed(text);
  // from_chars takes a minus sign but no plus.
  if (text.starts_with(u'+')) text.remove_prefix(1);
  const auto digits = ToUtf8(text);
  const auto* end = digits.data() + digits.size();
  Number value{};
  const auto result = std::from_chars(digits.data(), end, value, options...);
  // The whole text must be the number: "12a", an empty text and a value out of range all give
  // nothing.
  if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
  return value;
}

}  // namespace

// A lone surrogate, 0xFFFE and 0xFFFF are left out, so the result can lack characters of the text.
void AppendUtf8(std::string& out, WStrView text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A surrogate pair becomes one code point, and ++i steps over its second half.
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
      AppendCodePoint(out, QChar::surrogateToUcs4(unit, text[++i]));
    } else if (!QChar::isSurrogate(unit) && unit < 0xFFFE) {
      AppendCodePoint(out, unit);
    }
  }
}

std::string ToUtf8(WStrView text) {
  std::string result;
  result.reserve(text.size());
  AppendUtf8(result, text);
  return result;
}

WStr FromUtf8(std::string_view text) {
  const auto isAscii = [](char c) { return static_cast<u8>(c) < 0x80; };
  // Below 0x80 a byte and its UTF-16 unit are equal, so Qt is not needed.
  if (std::all_of(text.begin(), text.end(), isAscii)) return {text.begin(), text.end()};
  return ToWStr(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

bool IsUtf8(std::string_view text) {
  QTextCodec::ConverterState state;
  QTextCodec::codecForName("UTF-8")->toUnicode(text.data(), static_cast<int>(text.size()), &state);
  // A sequence cut off at the end is not counted as invalid but as remaining, so both must be 0.
  return state.invalidChars == 0 && state.remainingChars == 0;
}

std::optional<WStr> FromEncoding(std::string_view text, std::string_view name) {
  const auto* codec = QTextCodec::codecForName(std::string(name).c_str());
  if (!codec) return std::nullopt;
  return ToWStr(codec->toUnicode(text.data(), static_cast<int>(text.size())));
}

WStr FromCodePage(std::string_view text, u32 codePage) {
  const auto decoded = FromEncoding(text, "windows-" + std::to_string(codePage));
  // A code page without a codec is read as Latin-1, where every byte has a character.
  return decoded ? *decoded : FromEncoding(text, "ISO-8859-1").value();
}

WStr ToUpper(WStrView text) { return Mapped(text, Upper); }

WStr ToLower(WStrView text) { return Mapped(text, Lower); }

bool EqualsNoCase(WStrView a, WStrView b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return x == y || Upper(x) == Upper(y); });
}

bool StartsWithNoCase(WStrView text, WStrView prefix) {
  return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(WStrView text, WStrView suffix) {
  // The size is tested first, since the subtraction would wrap for a shorter text.
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

WStrView Trimmed(WStrView text) {
  constexpr WStrView kSpace = u" \t\r\n";
  const auto first = text.find_first_not_of(kSpace);
  if (first == WStrView::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::vector<WStrView> Split(WStrView text, char16_t separator) {
  std::vector<WStrView> pieces;
  // The pieces point into the text. "a,,b" split at the comma gives "a", "" and "b"; an empty text
  // gives one empty piece.
  for (size_t end; (end = text.find(separator)) != WStrView::npos; text.remove_prefix(end + 1)) {
    pieces.push_back(text.substr(0, end));
  }
  pieces.push_back(text);
  return pieces;
}

WStr ReplaceAll(WStrView text, WStrView what, WStrView with) {
  WStr result;
  // Searching goes on after each match, so inserted text is not searched; an empty `what` would
  // match forever.
  for (size_t at; !what.empty() && (at = text.find(what)) != WStrView::npos;) {
    result.append(text.substr(0, at)).append(with);
    text.remove_prefix(at + what.size());
  }
  return result.append(text);
}

WStr IntToText(i64 value) { return Printed(value); }

WStr HexToText(u64 value, int digits) {
  auto text = ToUpper(Printed(value, 16));
  // Pads but never cuts: 255 with 4 digits gives "00FF", with 1 digit "FF".
  return WStr(std::max(0, digits - static_cast<int>(text.size())), u'0').append(text);
}

// The shortest digits that read back as the same double.
WStr DoubleToText(double value) { return Printed(value); }

WStr DoubleToText(double value, int significantDigits) {
  return Printed(value, std::chars_format::general, significantDigits);
}

WStr FixedToText(double value, int decimals) {
  return Printed(value, std::chars_format::fixed, decimals);
}

std::optional<i64> ParseInt(WStrView text, int base) { return Parsed<i64>(text, base); }

std::optional<double> ParseDouble(WStrView text) {
  const auto value = Parsed<double>(text);
  // from_chars also reads "inf" and "nan", which are turned away here.
  return value && std::isfinite(*value) ? value : std::nullopt;
}
