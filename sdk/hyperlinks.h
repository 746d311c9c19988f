// The hyperlinks of a sheet's cells and shapes. They are inert: nothing is followed.
#pragma once

#include "platform/guid.h"
#include "sdk/range.h"
#include "sdk/service.h"

namespace drawing {
class AbstractShape;
}

inline constexpr WStrView kHyperlinkRelationshipType =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

struct Hyperlink {
  /// A URL or a path; empty for a link into the book.
  WStr address;

  /// The place within the target, such as "Sheet1!A1", without a '#'.
  WStr location;

  WStr tooltip;

  /// The text that a cell shows for the link.
  WStr display;

  /// Of an address that is relative to the book: what takes its place when the book is saved inside
  /// another document, where it has no folder of its own. May be empty.
  WStr alternativeAddress{};

  bool IsExternal() const { return !address.empty(); }

  friend bool operator==(const Hyperlink&, const Hyperlink&) = default;
};

struct CellHyperlink {
  CellRange range;
  Hyperlink link;

  /// What the revisions of a shared book know it by.
  std::optional<GUID> uid{};
};

class IHyperlinks : public Service<SheetService::Hyperlinks> {
 public:
  /// Ranges may overlap or repeat.
  virtual void AddCellLink(CellHyperlink link) = 0;

  /// In the order of adding; valid until one is added.
  virtual std::span<const CellHyperlink> CellLinks() const = 0;

  /// A shape has one link. It is kept by shape, since the ids of shapes can repeat.
  virtual void SetShapeLink(const drawing::AbstractShape& shape, Hyperlink link) = 0;
  virtual void RemoveShapeLink(const drawing::AbstractShape& shape) = 0;

  /// Null when there is none.
  virtual const Hyperlink* FindShapeLink(const drawing::AbstractShape& shape) const = 0;
};
