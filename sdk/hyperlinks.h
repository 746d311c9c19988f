// The hyperlinks of a sheet's cells and shapes. They are inert: nothing is followed.
#pragma once

#include <array>
#include <deque>
#include <memory>

#include "platform/guid.h"
#include "sdk/range.h"
#include "sdk/service.h"

namespace drawing {
class AbstractShape;
}

inline constexpr WStrView kHyperlinkRelationshipType =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

/// What few links have.
struct HyperlinkExtras {
  WStr tooltip;

  /// Of an address that is relative to the book: what takes its place when the book is saved inside
  /// another document, where it has no folder of its own. May be empty.
  WStr alternativeAddress;

  friend bool operator==(const HyperlinkExtras&, const HyperlinkExtras&) = default;
};

struct Hyperlink {
  /// A URL or a path; empty for a link into the book.
  WStr address;

  /// The place within the target, such as "Sheet1!A1", without a '#'.
  WStr location;

  /// The text that a cell shows for the link.
  WStr display;

  /// None when both are empty, so that a sheet of very many links stays small. Links may share
  /// them, so they are never changed in place.
  std::shared_ptr<const HyperlinkExtras> extras{};

  bool IsExternal() const { return !address.empty(); }

  const HyperlinkExtras& Extras() const {
    static const HyperlinkExtras kNone;
    return extras ? *extras : kNone;
  }
  const WStr& Tooltip() const { return Extras().tooltip; }
  const WStr& AlternativeAddress() const { return Extras().alternativeAddress; }

  void SetExtras(const HyperlinkExtras& given) {
    extras = given == HyperlinkExtras{} ? nullptr : std::make_shared<const HyperlinkExtras>(given);
  }
  void SetTooltip(WStr tooltip) {
    auto changed = Extras();
    changed.tooltip = std::move(tooltip);
    SetExtras(changed);
  }

  friend bool operator==(const Hyperlink& a, const Hyperlink& b) {
    return a.address == b.address && a.location == b.location && a.display == b.display &&
           a.Extras() == b.Extras();
  }
};

struct CellHyperlink {
  CellRange range;
  Hyperlink link;

  /// What the revisions of a shared book know it by.
  std::optional<GUID> uid{};

  /// Which of its texts the file gave as absent rather than empty, in the order of its record: the
  /// relationship's id, the location, the tooltip and the text shown. Saved so while they stay
  /// empty.
  std::array<bool, 4> absentTextsAsRead{};
};

class IHyperlinks : public Service<SheetService::Hyperlinks> {
 public:
  /// Ranges may overlap or repeat.
  virtual void AddCellLink(CellHyperlink link) = 0;

  /// In the order of adding. A sheet may hold very many, so they are kept where they were added
  /// rather than moved as the list grows.
  virtual const std::deque<CellHyperlink>& CellLinks() const = 0;

  /// A shape has one link. It is kept by shape, since the ids of shapes can repeat.
  virtual void SetShapeLink(const drawing::AbstractShape& shape, Hyperlink link) = 0;
  virtual void RemoveShapeLink(const drawing::AbstractShape& shape) = 0;

  /// Null when there is none.
  virtual const Hyperlink* FindShapeLink(const drawing::AbstractShape& shape) const = 0;
};
