#pragma once

#include <unordered_map>

#include "sdk/vml_import.h"

namespace drawing {
class ShapeTree;
}

namespace xlsb {

class KXlsxDrawingHelper;

/// What the adaptors of a sheet's two VML parts share. Each serves one part of the helper's sheet.
class KDgAdaptorBase : public IKDgDomAdaptor {
 public:
  /// Offers the shapes of the part to this adaptor.
  void Read(OpenXmlPart& part);

  void ReserveIdBlocks(std::span<const u32> blocks) final;
  void RegisterShape(std::shared_ptr<const vml::KVmlShape> shape) final;
  std::shared_ptr<const vml::KVmlShape> FindShape(WStrView reference) const final;
  Media* GetImage(WStrView relationshipId) final;

 protected:
  KDgAdaptorBase(KXlsxDrawingHelper& helper, drawing::ShapeTree& canvas)
      : helper_(helper), canvas_(canvas) {}

  KXlsxDrawingHelper& helper_;
  drawing::ShapeTree& canvas_;

 private:
  std::unordered_map<WStr, std::shared_ptr<const vml::KVmlShape>> registry_;
};

}  // namespace xlsb
