// The encoded file path by which the formulas of a revision log name other workbooks.
// Control characters stand for the volume, the separators and the special folders.
#pragma once

#include <optional>

#include "platform/types.h"

namespace xlsb {

/// For a workbook that is saved as `documentPath`. At most 521 characters.
WStr EncodeVirtualPath(WStrView path, WStrView documentPath);

struct DecodedFilePath {
  WStr path;
  /// Of a DDE or OLE link: the application, which comes before its topic or file.
  std::optional<WStr> prefix{};
};

/// An encoded path becomes absolute; any other text comes back as it is.
DecodedFilePath DecodeEncodedFilePath(WStrView encoded, WStrView documentPath);

inline WStr DecodeEncodedBookPath(WStrView encoded, WStrView documentPath) {
  return DecodeEncodedFilePath(encoded, documentPath).path;
}

}  // namespace xlsb
