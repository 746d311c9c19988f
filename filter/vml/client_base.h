#pragma once

#include "sdk/shape_anchor.h"
#include "sdk/vml_export.h"

namespace xlsb {

class KOoxmlWriteDrawingHelper;

/// The number of a shape's VML form: the one that the helper gave it; failing that, its own id.
u32 VmlNumberOf(const drawing::AbstractShape& shape, const KOoxmlWriteDrawingHelper& helper);

/// What the clients of a sheet's two VML parts share. The part is the helper's current one.
class DrawingClientInterpretBase : public IKDgDomClientIntepret {
 public:
  /// The name and the number of its form.
  void FillShapeId(const drawing::AbstractShape& shape, vml::KVmlShape& target) final;
  std::optional<vml::KVmlColor> ConvertColor(u32 color) const final;
  WStr GetImageRelId(const Media& picture) final;

 protected:
  explicit DrawingClientInterpretBase(KOoxmlWriteDrawingHelper& helper) : helper_(helper) {}

  static vml::KVmlShapeStyle StyleOfBox(const drawing::Rect& box);

  KOoxmlWriteDrawingHelper& helper_;

 private:
  u32 ResolveColor(u32 paletteIndex) const;
};

}  // namespace xlsb
