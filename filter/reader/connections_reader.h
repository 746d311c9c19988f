#pragma once

#include "filter/core/biff12/record_reader.h"
#include "sdk/connections.h"

namespace xlsb {

class KXlsbImportContext;

/// Reads the connections part into IConnections, and enters each id in the context's links. A
/// connection to a cube or to the book's data model is left out, as are the pivot caches on it.
class KConnectionsPartHandler {
 public:
  explicit KConnectionsPartHandler(KXlsbImportContext& context);

  void Read(IStream& stream);

 private:
  struct KConnectionRecord {
    /// Negative outside a connection.
    i32 id = -1;
    bool multidimensional = false;
    Connection connection{};
  };

  void OnBrtBeginExtConnection(FieldCursor fields);
  void OnBrtBeginECDbProps(FieldCursor fields);
  void OnBrtBeginECOlapProps(FieldCursor fields);
  void OnBrtBeginExtConn15(FieldCursor fields);
  void OnBrtBeginECWebProps(FieldCursor fields);
  void OnBrtPCDIString(FieldCursor fields);
  void OnBrtPCDIIndex(FieldCursor fields);
  void OnBrtBeginECTxtWiz(FieldCursor fields);
  void OnBrtBeginECTwFldInfo(FieldCursor fields);
  void OnBrtBeginECParam(FieldCursor fields);
  void OnBrtEndExtConnection(FieldCursor fields);
  void OnBrtUid(FieldCursor fields);
  TokenVector ReadParameterCell(FieldCursor& fields) const;

  KXlsbImportContext& context_;
  KXlsbRecordReader records_;
  KConnectionRecord record_;
  /// That of the connection that follows.
  std::optional<GUID> uid_;
};

}  // namespace xlsb
