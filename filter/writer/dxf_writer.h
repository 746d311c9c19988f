#pragma once

#include "filter/writer/dxf_list.h"

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// The body that a record of a format made here gets, from its flags on.
std::vector<u8> EncodeDxfBody(KXlsbWriterEnv& env, DxfKind kind, const Dxf& format);

/// Writes the environment's list of differential formats, also when it is empty.
void WriteDxfs(KXlsbWriterEnv& env, KXlsbRecordWriter& out);

/// Writes the extended list as a future-record block; nothing when it is empty.
void WriteDxf14s(KXlsbWriterEnv& env, KXlsbRecordWriter& out);

}  // namespace xlsb
