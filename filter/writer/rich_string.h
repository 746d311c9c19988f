#pragma once

#include "sdk/strings.h"

namespace xlsb {

class KXlsbRecordWriter;

/// Appends a RichStr to the current record. Of runs that start at one place the last is written.
void WriteRichStr(KXlsbRecordWriter& out, const RichText& text);

}  // namespace xlsb
