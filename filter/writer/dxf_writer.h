#pragma once

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// Writes the environment's list of differential formats, also when it is empty.
void WriteDxfs(KXlsbWriterEnv& env, KXlsbRecordWriter& out);

/// Writes the extended list as a future-record block; nothing when it is empty.
void WriteDxf14s(KXlsbWriterEnv& env, KXlsbRecordWriter& out);

}  // namespace xlsb
