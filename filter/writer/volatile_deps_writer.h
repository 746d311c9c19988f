#pragma once

#include "filter/core/biff12/record_writer.h"

struct RealTimeTopic;

namespace xlsb {

class KXlsbWriterEnv;

/// Writes the host's real-time topics with their last values and their cells; no part without any.
class KVolatileDepsPartWriter {
 public:
  static void Write(KXlsbWriterEnv& env);

 private:
  explicit KVolatileDepsPartWriter(OpenXmlPart& part) : out_(part) {}

  void WriteTopics(std::span<const RealTimeTopic* const> topics);
  void WriteTopic(const RealTimeTopic& topic);

  KXlsbRecordWriter out_;
};

}  // namespace xlsb
