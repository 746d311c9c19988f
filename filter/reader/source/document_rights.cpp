#include "filter/reader/source/document_rights.h"

#include <QDateTime>
#include <algorithm>

#include "platform/mapping.h"
#include "platform/qt_text.h"
#include "platform/text.h"

namespace xlsb {
namespace {

using namespace document_right;

enum Field : size_t { kUser, kUnused, kExpiry, kRights, kFieldCount };

constexpr auto kDocumentRightNames = MakeMapping<WStrView, u32>({
    {u"VIEW", kView},
    {u"DOCEDIT", kDocEdit},
    {u"EDIT", kEdit},
    {u"EXTRACT", kExtract},
    {u"PRINT", kPrint},
    {u"OBJMODEL", kObjectModel},
    {u"FULLCONTROL", kFullControl},
    {u"EXPORT", kExport},
});

std::optional<i64> ParseExpiry(WStrView text) {
  const auto time = QDateTime::fromString(ToQString(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  return time.isValid() ? std::optional<i64>(time.toSecsSinceEpoch()) : std::nullopt;
}

u32 ParseRights(WStrView text) {
  u32 rights = 0;
  for (const auto name : Split(text, u'|')) rights |= kDocumentRightNames.Forward(name).value_or(0);
  return rights != 0 ? rights : kView;
}

}  // namespace

DocumentRightEntry ParseDocumentRights(WStrView line) {
  auto fields = Split(line, u';');
  fields.resize(kFieldCount);
  return {WStr(fields[kUser]), ParseExpiry(fields[kExpiry]), ParseRights(fields[kRights])};
}

bool GrantsRestrictedRights(std::span<const DocumentRightEntry> entries, WStrView user) {
  const auto now = QDateTime::currentSecsSinceEpoch();
  return std::ranges::any_of(entries, [&](const DocumentRightEntry& entry) {
    const bool expired = entry.expiry && *entry.expiry < now;
    return entry.user == user && !expired && (entry.rights & (kDocEdit | kFullControl)) == 0;
  });
}

}  // namespace xlsb
