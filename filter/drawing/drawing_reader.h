#pragma once

#include "sdk/drawing.h"
#include "sdk/xml.h"

namespace xlsb {

class KXlsxDrawingHelper;

/// Reads the root element of a drawing part into the layer of the helper's sheet.
class KDrawingHandler final : public XmlAttrDefaultHandler, private XmlAttrCallback {
 public:
  explicit KDrawingHandler(KXlsxDrawingHelper& helper);

  XmlAttrHandler* EnterSubElement(XmlName /*name*/) override { return &collector_; }

 private:
  void AddElementAttr(XmlElement element) override;

  // Each of these answers whether it met a shape, be it one that was then dropped.
  bool ReadAnchors(XmlElement element);
  bool ReadAnchor(XmlElement anchor, drawing::AnchorType type);
  bool ReadShapes(XmlElement element, std::vector<drawing::AbstractShape*>& shapes);

  KXlsxDrawingHelper& helper_;
  drawing::ShapeTree& layer_;
  /// Whether the alternate content being read has no fallback.
  bool withoutFallback_ = false;
  XmlAttrBuilder collector_{*this};
};

}  // namespace xlsb
