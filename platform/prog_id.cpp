/*
 * Spells a class id behind a fixed prefix, and reads it back when a ProgID starts with exactly
 * that prefix.
 */
#include "platform/prog_id.h"

namespace {

constexpr WStrView kStandInPrefix = u"Class.";

}  // namespace

WStr ProgIDFromCLSID(const GUID& classId) { return WStr(kStandInPrefix) + GuidToText(classId); }

std::optional<GUID> CLSIDFromProgID(WStrView progId) {
  if (!progId.starts_with(kStandInPrefix)) return std::nullopt;
  return ParseGuid(progId.substr(kStandInPrefix.size()));
}
