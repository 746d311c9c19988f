#include "platform/guid.h"

#include <QUuid>
#include <algorithm>

#include "platform/qt_text.h"

namespace {

GUID FromQt(const QUuid& uuid) {
  GUID guid{uuid.data1, uuid.data2, uuid.data3};
  std::copy_n(uuid.data4, guid.data4.size(), guid.data4.begin());
  return guid;
}

}  // namespace

GUID NewGuid() { return FromQt(QUuid::createUuid()); }

WStr GuidToText(const GUID& guid) {
  const auto& b = guid.data4;
  const QUuid uuid(guid.data1, guid.data2, guid.data3, b[0], b[1], b[2], b[3], b[4], b[5], b[6],
                   b[7]);
  return ToWStr(uuid.toString().toUpper());
}

std::optional<GUID> ParseGuid(WStrView text) {
  const auto uuid = QUuid::fromString(ToQString(text));
  // Qt answers a malformed text with the null id, which is also a value of its own.
  const bool spellsNull = text.find(u"00000000-0000-0000-0000-000000000000") != WStrView::npos;
  if (uuid.isNull() && !spellsNull) return std::nullopt;
  return FromQt(uuid);
}
