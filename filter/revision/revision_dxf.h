#pragma once

#include <optional>

#include "sdk/format.h"

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// Writes the format of a change as a list of one differential format; nothing for none.
void WriteRevisionDxf(KXlsbWriterEnv& env, KXlsbRecordWriter& out,
                      const std::optional<Dxf>& format);

}  // namespace xlsb
