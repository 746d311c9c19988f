#pragma once

#include "filter/core/imported_styles.h"
#include "filter/formula/decoder.h"
#include "filter/reader/sheet_source.h"
#include "sdk/cells.h"

namespace xlsb {

class KSheetLayoutReader;
class KSstChunkTable;

/// Reads the cells of a sheet, with their shared and array formulas.
///
/// A cell that is cut short, off the grid or outside the sheet data is dropped. One whose formula
/// cannot be read keeps its value.
class KCellReader {
 public:
  KCellReader(const SheetSource& source, KSheetLayoutReader& layout);

  bool Offer();

  /// Takes the current record and those after it while they are cells or rows of the sheet data,
  /// and leaves the first other record current, unless the records end, or the book's end comes,
  /// before it: then false. None of these records concerns another family of the sheet, outside
  /// the blocks that the sheet's properties follow.
  bool TakeCells();

  /// At the end of the sheet: the used range that it declares.
  void HandOver();

 private:
  using Xf = KImportedStyles::Xf;

  /// A short record has no column: it is for the cell after the last one.
  enum class Form { Full, Short };

  /// Reads what follows the format in a record, and stores the cell.
  using Setter = void (KCellReader::*)(FieldCursor& fields, Cell& cell, const Xf& xf);

  /// A record of the sheet data that is one of the usual cells or a row.
  bool TakeCell();

  void OnBrtEndSheetData(FieldCursor fields);
  void OnBrtRowHdr(FieldCursor fields);
  void OnBrtCellMeta(FieldCursor fields);
  void OnBrtValueMeta(FieldCursor fields);

  template <Form kForm, Setter kSetter>
  void OnCell(FieldCursor fields);

  void SetBlankCell(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetRkCell(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetRealCell(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetBoolCell(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetErrorCell(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetStringCell(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetRichStringCell(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetSharedStringCell(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetWholeCell(const FieldCursor& fields, const Cell& cell);
  void SetTextCell(RichText text, Cell& cell, const Xf& xf, bool richForm);

  void SetStringFormula(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetNumberFormula(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetBoolFormula(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetErrorFormula(FieldCursor& fields, Cell& cell, const Xf& xf);
  void SetFormulaCell(FieldCursor& fields, Cell& cell);
  void ReadCellFormula(const Cell& cell, CellAddress anchor);
  void ReadArrayFormula(FieldCursor fields, const Cell& cell);
  void ReadSharedFormula(FieldCursor fields, const Cell& cell);

  ErrorValue ReadError(FieldCursor& fields) const;

  /// The place of the current cell's rich value.
  std::optional<u32> RichValue() const;
  std::optional<CellRange> BlockedSpill(const Cell& cell, const CellRange& array) const;

  const SheetSource& source_;
  KSheetLayoutReader& layout_;
  /// Made at the first row, since an empty sheet is left to the cells that the book shares.
  ICells* cells_ = nullptr;
  IStrings& strings_;
  const KImportedStyles& styles_;
  KSstChunkTable& sharedStrings_;
  KXlsbFormulaDecoder decoder_;

  bool inSheetData_ = false;
  std::optional<i32> row_;
  /// None until the row has a cell, and after one that is off the grid.
  std::optional<i32> lastColumn_;
  /// Asking whether to cancel costs more than a cell, so only every so many cells ask.
  u32 cellsUntilCancelCheck_ = 0;

  /// Indexes into the context's CellMetadata, for the next cell only.
  u32 cellMetadata_ = 0;
  u32 valueMetadata_ = 0;
};

}  // namespace xlsb
