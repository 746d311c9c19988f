// Text to and from Qt, for source files that call it. No header includes this.
#pragma once

#include <QString>

#include "platform/types.h"

inline QString ToQString(WStrView text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<int>(text.size()));
}

inline WStr ToWStr(const QString& text) { return text.toStdU16String(); }
