// The host's workbook: its sheets, and the way to every service (see sdk/service.h).
//
// During a request one thread at a time uses a book. The host copies whatever it is handed, and
// reports a failure by throwing yx_exception.
#pragma once

#include <optional>

#include "sdk/service.h"

class IBook;

enum class SheetKind : u32 {
  Unknown = 0,
  Worksheet = 1,
  Dialog = 2,
  Chart = 3,
  Macro = 4,
  Module = 5,
};

enum class SheetVisibility : u32 { Visible = 0, Hidden = 1, VeryHidden = 2 };

class ISheet : public ServiceOwner<SheetService> {
 public:
  virtual IBook& Book() const = 0;

  /// The place in book order, from 0.
  virtual i32 Index() const = 0;

  /// The id that stays with the sheet when it is moved or renamed.
  virtual u32 TabId() const = 0;

  virtual const WStr& Name() const = 0;

  virtual SheetKind Kind() const = 0;
  virtual void SetKind(SheetKind kind) = 0;

  virtual SheetVisibility Visibility() const = 0;
  virtual void SetVisibility(SheetVisibility visibility) = 0;

  /// The word of the book's sheet list that gave the visibility, as the file had it; none for a
  /// sheet that the host made.
  virtual std::optional<u32> StateAsRead() const = 0;
  virtual void SetStateAsRead(std::optional<u32> state) = 0;

  /// The sheet's name in the macro project; may be empty.
  virtual const WStr& CodeName() const = 0;
  virtual void SetCodeName(WStrView name) = 0;
};

class IBook : public ServiceOwner<BookService> {
 public:
  /// The file that the book was opened from or last saved to; empty for a new book.
  virtual const WStr& FileName() const = 0;

  virtual i32 SheetCount() const = 0;

  /// Throws E_INVALIDARG for an index that is no sheet's.
  virtual ISheet& Sheet(i32 index) const = 0;

  /// Without regard to case; null when there is none.
  virtual ISheet* FindSheet(WStrView name) const = 0;
  virtual ISheet* FindSheetByTabId(u32 tabId) const = 0;

  /// Always appends a worksheet. A name or tab id that is empty, 0 or taken is replaced.
  virtual ISheet& AddSheet(WStrView name, u32 tabId) = 0;
};
