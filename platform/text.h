// UTF-16 text. Nothing here depends on the locale.
#pragma once

#include <optional>

#include "platform/types.h"

/// Lone surrogates and the non-characters U+FFFE and U+FFFF are dropped.
void AppendUtf8(std::string& out, WStrView text);
std::string ToUtf8(WStrView text);

/// A malformed sequence becomes U+FFFD.
WStr FromUtf8(std::string_view text);

bool IsUtf8(std::string_view text);

/// Text in an encoding such as "Shift_JIS"; none when that name is not known.
std::optional<WStr> FromEncoding(std::string_view text, std::string_view name);

/// Text in a Windows code page, such as 936 or 1252. An unknown page is read as Latin-1.
WStr FromCodePage(std::string_view text, u32 codePage);

/// Case is mapped unit by unit, so the length stays.
WStr ToUpper(WStrView text);
WStr ToLower(WStrView text);
bool EqualsNoCase(WStrView a, WStrView b);
bool StartsWithNoCase(WStrView text, WStrView prefix);
bool EndsWithNoCase(WStrView text, WStrView suffix);

/// Without white space at either end.
WStrView Trimmed(WStrView text);

/// Empty pieces are kept.
std::vector<WStrView> Split(WStrView text, char16_t separator);

WStr ReplaceAll(WStrView text, WStrView what, WStrView with);

WStr IntToText(i64 value);

/// Upper-case digits, padded with zeros to `digits`.
WStr HexToText(u64 value, int digits);

/// The shortest text that reads back as the same number.
WStr DoubleToText(double value);

/// As "%.*g".
WStr DoubleToText(double value, int significantDigits);

/// As "%.*f".
WStr FixedToText(double value, int decimals);

/// The whole text, apart from white space around it, must be the number.
std::optional<i64> ParseInt(WStrView text, int base = 10);

/// As ParseInt; only finite numbers are accepted.
std::optional<double> ParseDouble(WStrView text);
