#pragma once

#include "filter/core/biff12/record_writer.h"

struct Connection;
struct ConnectionParameter;
struct TextImportSettings;

namespace xlsb {

class KXlsbWriterEnv;

/// Writes the connections part, when there is a connection to save, and enters their ids in the
/// environment's links. It comes before every part that holds such an id.
class KConnectionsPartWriter {
 public:
  static void Write(KXlsbWriterEnv& env);

 private:
  KConnectionsPartWriter(KXlsbWriterEnv& env, OpenXmlPart& part) : env_(env), out_(part) {}

  void WriteConnection(const Connection& connection, u32 id);
  void WriteBeginConnection(const Connection& connection, u32 id);
  void WriteDbProps(const Connection& connection);
  void WriteWebProps(const Connection& connection);
  void WriteTextProps(const Connection& connection);
  void WriteTextFields(const TextImportSettings& text);
  void WriteParam(const ConnectionParameter& parameter);

  KXlsbWriterEnv& env_;
  KXlsbRecordWriter out_;
};

}  // namespace xlsb
