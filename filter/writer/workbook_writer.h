#pragma once

#include "filter/core/biff12/record_writer.h"

class IBook;
class ISheet;

namespace xlsb {

class KXlsbWriterEnv;

/// Writes the workbook part. Every part that it refers to must be in the package by then.
class KWorkbookPartWriter {
 public:
  explicit KWorkbookPartWriter(KXlsbWriterEnv& env);

  void Write();

 private:
  void WriteFileVersion();
  void WriteFileSharing();
  void WriteWbProp();
  void WriteSaveTraces();
  void WriteBookProtection();
  void WriteBookViews();
  void WriteBundleSheets();
  void WriteBundleSheet(const ISheet& sheet);
  void WriteFunctionGroups();
  /// A book read from a file that gave no calculation settings, which are still as read.
  bool HasNoCalculation() const;
  void WriteCalcProp();
  void WriteOleSize();
  void WriteUserBookViews();
  void WriteWebAndSmartTagOptions();
  void WriteFileRecovery();
  void WriteFunctionCategories();
  void WriteNewerProperties();
  void WriteCalcFeatures();

  KXlsbWriterEnv& env_;
  const IBook& book_;
  KXlsbRecordWriter out_;
};

}  // namespace xlsb
