// The external-link parts. Each writer adds one to the workbook part, and Write returns the id of
// the relationship to it.
#pragma once

#include "filter/core/biff12/record_writer.h"

struct ExternalBook;
struct ExternalSheet;
struct KeptPathRecord;

namespace xlsb {

class KXlsbWriterEnv;
struct KSupBook;

/// Another workbook: its path, its sheets, its names and the values that are remembered of it.
class KExternalLinkPartWriter {
 public:
  KExternalLinkPartWriter(KXlsbWriterEnv& env, const KSupBook& link);

  WStr Write();

 private:
  /// Adds the relationship to the workbook, and returns its id.
  WStr ResolveLinkPath();
  void WriteSupBook();
  WStr RelateKeptPathRecord(const KeptPathRecord& kept);
  void WriteKeptPathRecord();
  void WriteSheetNames();
  void WriteNames();
  void WriteCachedSheet(size_t index, const ExternalSheet& sheet);

  KXlsbWriterEnv& env_;
  const KSupBook& link_;
  const ExternalBook& book_;
  OpenXmlPart& part_;
  KXlsbRecordWriter out_{part_};
};

/// A topic of another application, and its items.
class KDdeLinkPartWriter {
 public:
  KDdeLinkPartWriter(KXlsbWriterEnv& env, const KSupBook& link);

  WStr Write();

 private:
  KXlsbWriterEnv& env_;
  const KSupBook& link_;
  OpenXmlPart& part_;
  KXlsbRecordWriter out_{part_};
};

/// The source of linked objects, and its items.
class KOleLinkPartWriter {
 public:
  KOleLinkPartWriter(KXlsbWriterEnv& env, const KSupBook& link);

  WStr Write();

 private:
  KXlsbWriterEnv& env_;
  const KSupBook& link_;
  OpenXmlPart& part_;
  KXlsbRecordWriter out_{part_};
};

}  // namespace xlsb
