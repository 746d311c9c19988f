// The tables of a book.
#pragma once

#include "sdk/range.h"
#include "sdk/service.h"

struct TableColumn {
  u32 id = 0;
  WStr name;
};

struct Table {
  /// What formulas know it by; unique in the book.
  u32 id = 0;
  i32 sheet = 0;
  /// The name that formulas show.
  WStr displayName;
  CellRange range{};
  std::vector<TableColumn> columns{};
};

class ITables : public Service<BookService::Tables> {
 public:
  /// An id that is 0 or taken is replaced. The reference lasts as long as the book.
  virtual const Table& Add(Table table) = 0;

  /// Null when there is none.
  virtual const Table* Find(u32 id) const = 0;
};
