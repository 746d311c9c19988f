// A change can outlive the links and the names of its book, so its formulas spell them out.
#pragma once

#include "sdk/external_books.h"
#include "sdk/token.h"

/// Where a reference or a name leads.
struct ReferenceNames {
  ExternalBookKind kind = ExternalBookKind::Workbook;
  /// The path of another workbook; empty for this one.
  WStr book{};
  /// Both the same for one sheet, and empty for the whole book.
  WStr firstSheet{};
  WStr lastSheet{};
};

/// Turns such names into the indexes of tokens, without a change to what a save of the book holds.
class IReferenceBinder : public Interface {
 public:
  /// Empty for a tab id that is no sheet's.
  virtual WStr SheetNameOf(u16 tabId) const = 0;

  /// Gives `ref` its book and its sheets. A sheet that this book lacks is a deleted one.
  virtual void BindReference(RefToken& ref, const ReferenceNames& place) = 0;

  /// A name that is not defined becomes a placeholder.
  virtual NameToken BindName(const ReferenceNames& scope, WStrView text) = 0;
};
