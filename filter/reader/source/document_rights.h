// The per-user rights of a protected workbook, which the host reports as lines of text.
#pragma once

#include <optional>

#include "platform/types.h"

namespace xlsb {

namespace document_right {

inline constexpr u32 kView = 1;
inline constexpr u32 kDocEdit = 2;
inline constexpr u32 kEdit = 4;
inline constexpr u32 kExtract = 8;
inline constexpr u32 kPrint = 16;
inline constexpr u32 kObjectModel = 32;
inline constexpr u32 kFullControl = 64;
inline constexpr u32 kExport = 128;

}  // namespace document_right

struct DocumentRightEntry {
  WStr user;
  /// In seconds since 1970; none when the rights do not expire, or the text is no time.
  std::optional<i64> expiry;
  u32 rights = document_right::kView;

  bool operator==(const DocumentRightEntry&) const = default;
};

/// "user;unused;yyyy-MM-dd hh:mm:ss;VIEW|PRINT", in local time. A missing field is empty.
DocumentRightEntry ParseDocumentRights(WStrView line);

/// Whether an entry that has not expired names `user`, and does not let that user edit.
bool GrantsRestrictedRights(std::span<const DocumentRightEntry> entries, WStrView user);

}  // namespace xlsb
