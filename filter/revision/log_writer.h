#pragma once

#include "filter/core/biff12/record_writer.h"
#include "filter/revision/header_records.h"
#include "filter/revision/revision_layout.h"

namespace xlsb {

class KXlsbWriterEnv;

/// Writes the changes of one log. A failure is thrown.
class KRevisionLogWriter {
 public:
  KRevisionLogWriter(KXlsbWriterEnv& env, OpenXmlPart& part) : env_(env), out_(part) {}

  void Write(const CellChange& change);
  void Write(const FormatChange& change);
  void Write(const SheetInsertion& change);
  void Write(const SheetRename& change);
  void Write(const NameChange& change);
  void Write(const NoteChange& change);
  void Write(const CustomViewChange& change);
  void Write(const Conflict& conflict);
  void Write(const AutoFormatChange& change);
  void Write(const UndoInfo& undo);

  /// These begin a group, which EndGroup ends with the record `end`.
  void Write(const CellMove& move);
  void Write(const InsertDelete& change);
  void EndGroup(RecordType end) { out_.WriteEmptyRecord(end); }

  /// Completes the part.
  LogSummary Finish();

 private:
  KXlsbRecordWriter& Begin(RecordType record, const RevisionPrefix& prefix, RevisionType type);

  /// For a change whose id the header accounts for.
  KXlsbRecordWriter& BeginNumbered(RecordType record, const RevisionPrefix& prefix,
                                   RevisionType type);

  void WriteNameDefinition(const NameState& state);

  KXlsbWriterEnv& env_;
  KXlsbRecordWriter out_;
  LogSummary summary_;
};

}  // namespace xlsb
