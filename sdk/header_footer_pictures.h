#pragma once

#include <compare>

#include "sdk/service.h"

namespace drawing {
class AbstractShape;
class ShapeTree;
}  // namespace drawing

/// Where on which pages a picture is printed.
struct HeaderFooterPlace {
  enum class Pages : u32 { First = 0, Ordinary = 1, Even = 2 };

  enum class Section : u32 {
    CentreHeader = 0,
    LeftHeader = 1,
    RightHeader = 2,
    CentreFooter = 3,
    LeftFooter = 4,
    RightFooter = 5,
  };

  Pages pages = Pages::First;
  Section section = Section::CentreHeader;

  friend auto operator<=>(const HeaderFooterPlace&, const HeaderFooterPlace&) = default;
};

/// The pictures that the "&G" codes of a sheet's headers and footers stand for.
class IHeaderFooterPictures : public Service<SheetService::HeaderFooterPictures> {
 public:
  /// The size of a picture is that of its transform.
  virtual drawing::ShapeTree& Layer() = 0;
  virtual const drawing::ShapeTree& Layer() const = 0;

  /// Null when there is none.
  virtual const drawing::AbstractShape* Picture(HeaderFooterPlace place) const = 0;

  /// `picture` is a shape of the layer.
  virtual void SetPicture(HeaderFooterPlace place, const drawing::AbstractShape& picture) = 0;
};
