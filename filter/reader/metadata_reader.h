/*
 * Declares the handler that gathers types, group entries and values from a metadata part, and
 * holds them between records until the blocks refer to them.
 */
#pragma once

#include "filter/core/biff12/metadata_layout.h"
#include "filter/core/biff12/record_reader.h"

namespace xlsb {

class KXlsbImportContext;

/// Reads the marks of dynamic arrays and rich values from the metadata part into the context.
class KMetadataPartHandler {
 public:
  explicit KMetadataPartHandler(KXlsbImportContext& context);

  void Read(IStream& stream);

 private:
  enum class Type { Other, DynamicArray, RichValue };

  static Type TypeNamed(WStrView name);

  void OnBrtMdtinfo(FieldCursor fields);
  void OnBrtBeginEsfmd(FieldCursor fields);
  void OnBrtEndEsfmd(FieldCursor fields);
  void OnBrtBeginDynamicArrayPr(FieldCursor fields);
  void OnBrtEndRichValueBlock(FieldCursor fields);
  void OnBrtBeginEsmdb(FieldCursor fields);
  void OnBrtMdb(FieldCursor fields);

  KXlsbImportContext& context_;
  KXlsbRecordReader records_;
  // In the order of the file; a block's type number is the index here plus one.
  std::vector<Type> types_;
  // Other while no group of a known type is open.
  Type openGroup_ = Type::Other;
  u32 dynamicArrayCount_ = 0;
  std::vector<u32> richValues_;
  // Stays in force until a record names another.
  metadata::Subject subject_ = metadata::Subject::Cells;
};

}  // namespace xlsb
