// What is going on with a book, and what its opening brought to light.
#pragma once

#include "sdk/service.h"

class ISheet;

enum class BookFlag : u32 {
  /// A formula refers to another book, whose names and cells were not looked up.
  UnresolvedNames = 0x10,
  SheetNamesRepaired = 0x80,
  /// The user chose to save without the macros.
  DiscardMacros = 0x800,
  /// The file has a change history, which is read on request.
  HasRevisionHeaders = 0x1000,
};

/// What the host offers to save the book as.
enum class BookFormat : u8 { Workbook = 0, MacroWorkbook = 11, BinaryWorkbook = 12 };

class IBookStatus : public Service<BookService::Status> {
 public:
  virtual bool Has(BookFlag flag) const = 0;
  virtual void Raise(BookFlag flag) = 0;

  virtual BookFormat Format() const = 0;
  virtual void SetFormat(BookFormat format) = 0;

  /// Names a function that the file calls and the host lacks, so that the user can be told.
  virtual void AddUnknownFunction(WStrView name) = 0;

  /// Brackets the many changes of an open request. Batches nest.
  virtual void BeginBatch() = 0;
  virtual void EndBatch() noexcept = 0;

  /// Says that the reading of a sheet was cancelled, so that it may hold only some of its content.
  virtual void AbandonSheet(const ISheet& sheet) = 0;

  /// Brackets a save. Throws E_UNEXPECTED for a book that is being read or saved, or that has an
  /// abandoned sheet.
  virtual void BeginSave() = 0;
  virtual void EndSave() noexcept = 0;
};
