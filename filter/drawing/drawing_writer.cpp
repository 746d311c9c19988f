/*
 * Writes the drawing part of the helper's sheet: an anchor for a top-level shape that is to be
 * saved, with the shape and its client data inside it. Shapes with a legacy form are wrapped in
 * alternate content, or registered with the helper instead of getting an anchor. Content that was
 * queued on the helper is saved into its own parts by a separate pass. The drawing part must be
 * the helper's top part while the anchors are written.
 */
#include "filter/drawing/drawing_writer.h"

#include <algorithm>

#include "filter/drawing/anchor_box.h"
#include "filter/drawing/drawing_values.h"
#include "filter/drawing/legacy_shapes.h"
#include "filter/drawing/shape_writing.h"
#include "filter/drawing/write_helper.h"
#include "filter/writer/writer_env.h"
#include "filter/xmlparts/xml_writer.h"
#include "platform/mapping.h"
#include "sdk/drawing_callback.h"
#include "sdk/workbook.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;
using drawing::AnchorType;
using drawing::Placement;

constexpr auto kAnchorElements = MakeMapping<AnchorType, WStrView>({
    {AnchorType::TwoCell, u"xdr:twoCellAnchor"},
    {AnchorType::OneCell, u"xdr:oneCellAnchor"},
    {AnchorType::Absolute, u"xdr:absoluteAnchor"},
});

/// The form that an anchor was read in, while its placement is still the one of that form.
AnchorType FormOf(const drawing::ShapeAnchor& anchor) {
  // A one-cell anchor that now has MoveAndSize becomes a two-cell one, since only the two-cell
  // element has an attribute to state the placement.
  const bool kept =
      (anchor.type == AnchorType::OneCell && anchor.placement == Placement::Move) ||
      (anchor.type == AnchorType::Absolute && anchor.placement == Placement::Absolute);
  return kept ? anchor.type : AnchorType::TwoCell;
}

class DrawingWriteContext {
 public:
  DrawingWriteContext(KXmlWriter& out, KXlsbWriteDrawingHelper& helper)
      : out_(out), helper_(helper) {}

  void WriteDrawingAnchors() {
    for (const auto& shape : helper_.Sheet().Get<ISheetDrawing>().Layer().Shapes()) {
      helper_.Env().ThrowIfCancelled();
      if (helper_.GetDrawingCallback().isShapeNeedExport(*shape)) WriteDrawingAnchor(*shape);
    }
  }

 private:
  /// A reader that knows no VML twins skips the anchor, and finds the shape in the VML part.
  void WriteDrawingAnchor(AbstractShape& shape) {
    // Such a shape gets no anchor here and is only registered with the helper.
    if (HasNoTwin(shape)) return helper_.RegisterLegacyShape(shape);
    if (!HoldsLegacyShape(shape)) return WriteAnchor(shape);
    out_.WriteElement(u"mc:AlternateContent", [&] {
      out_.DeclareNamespace(u"mc", xmlns::kMarkupCompatibility);
      out_.WriteElement(u"mc:Choice", [&] {
        // Requires names the prefix a14, which must therefore be bound on this element or above
        // it.
        out_.DeclareNamespace(u"a14", xmlns::kDrawing2010);
        out_.WriteAttr(u"Requires", u"a14");
        WriteAnchor(shape);
      });
      // The fallback is empty, and left out only if the anchor was read without one, so that a
      // save keeps the form.
      if (!shape.anchor.withoutFallback) out_.WriteElement(u"mc:Fallback", [] {});
    });
  }

  bool HoldsLegacyShape(const AbstractShape& shape) const {
    // A legacy member of a group, at whatever depth, makes the whole anchor need the wrapping.
    return helper_.IsLegacyExportShape(shape, false) ||
           std::ranges::any_of(shape.Children(),
                               [this](const auto& child) { return HoldsLegacyShape(*child); });
  }

  void WriteAnchor(AbstractShape& shape) {
    const auto& anchor = shape.anchor;
    const auto form = FormOf(anchor);
    // The schema fixes the order inside an anchor: place, shape, client data.
    out_.WriteElement(*kAnchorElements.Forward(form), [&] {
      switch (form) {
        case AnchorType::OneCell: WriteAnchorExt(anchor); break;
        case AnchorType::Absolute: WriteAnchorPosExt(anchor); break;
        case AnchorType::TwoCell: WriteAnchorFromTo(anchor); break;
      }
      // The name that an open gives a shape without one, so that a save of the save is the same.
      shape.CheckName(shape.Id());
      WriteSmlShape(out_, shape, helper_);
      WriteAnchorClientData(anchor);
    });
  }

  void WriteAnchorFromTo(const drawing::ShapeAnchor& anchor) {
    // twoCell is the default of editAs, so MoveAndSize is written only when the anchor stated it.
    if (anchor.placement != Placement::MoveAndSize || anchor.statesPlacement) {
      out_.WriteAttr(u"editAs", *kEditAs.Backward(anchor.placement));
    }
    const auto corners = StoredCorners(anchor, helper_.Metrics());
    WriteAnchorMarker(u"xdr:from", corners.from);
    WriteAnchorMarker(u"xdr:to", corners.to);
  }

  /// The extent is that of the anchor's box, which for a shape on its side is not the shape's own.
  void WriteAnchorExt(const drawing::ShapeAnchor& anchor) {
    // The stored corner is written as it is; only the size is computed from the metrics.
    WriteAnchorMarker(u"xdr:from", anchor.from);
    const auto box = AnchorBox(anchor, helper_.Metrics());
    out_.WriteElement(u"xdr:ext", [&] {
      out_.WriteAttrInt(u"cx", box.width);
      out_.WriteAttrInt(u"cy", box.height);
    });
  }

  /// An anchor that was given by its place on the sheet, and still neither moves nor sizes.
  void WriteAnchorPosExt(const drawing::ShapeAnchor& anchor) {
    const auto box = AnchorBox(anchor, helper_.Metrics());
    out_.WriteElement(u"xdr:pos", [&] {
      out_.WriteAttrInt(u"x", box.x);
      out_.WriteAttrInt(u"y", box.y);
    });
    out_.WriteElement(u"xdr:ext", [&] {
      out_.WriteAttrInt(u"cx", box.width);
      out_.WriteAttrInt(u"cy", box.height);
    });
  }

  void WriteAnchorMarker(WStrView name, const drawing::AnchorPoint& point) {
    // Column before row and index before offset is the schema's order.
    out_.WriteElement(name, [&] {
      WriteNumber(u"xdr:col", point.column.index);
      WriteNumber(u"xdr:colOff", point.column.offset);
      WriteNumber(u"xdr:row", point.row.index);
      WriteNumber(u"xdr:rowOff", point.row.offset);
    });
  }

  void WriteAnchorClientData(const drawing::ShapeAnchor& anchor) {
    // The schema requires this element, so it is written whatever the flags are.
    out_.WriteElement(u"xdr:clientData", [&] {
      out_.WriteAttrBool(u"fPrintsWithSheet", anchor.printsWithSheet, anchor.printsWithSheetAsSpelt,
                         true);
      out_.WriteAttrBool(u"fLocksWithSheet", anchor.locksWithSheet, anchor.locksWithSheetAsSpelt,
                         true);
    });
  }

  void WriteNumber(WStrView name, i64 value) {
    out_.WriteElement(name, [&] { out_.WriteInt(value); });
  }

  KXmlWriter& out_;
  KXlsbWriteDrawingHelper& helper_;
};

void PersistParts(RetainedPartQueue& queue, KXlsbWriteDrawingHelper& helper) {
  // The queue is emptied before the loop, so content that queues more while it is saved does not
  // change the list being walked. The scope ends with each turn, before the next part is entered.
  for (const auto& [part, content] : std::exchange(queue, {})) {
    const drawing::PartScope scope(helper, *part);
    content->Persist(helper);
  }
}

}  // namespace

// Has to be called while the root element is open and before its content, as namespace
// declarations are attributes.
void DeclareDrawingNamespaces(KXmlWriter& writer) {
  writer.DeclareNamespace(u"xdr", xmlns::kSpreadsheetDrawing);
  writer.DeclareNamespace(u"r", xmlns::kRelationships);
  writer.DeclareNamespace(u"a", xmlns::kDrawing);
}

void WriteDrawingPart(KXlsbWriteDrawingHelper& helper) {
  KXmlWriter out(helper.TopPart());
  out.StartDocument();
  out.WriteElement(u"xdr:wsDr", [&] {
    DeclareDrawingNamespaces(out);
    DrawingWriteContext(out, helper).WriteDrawingAnchors();
  });
  out.EndDocument();
}

// Ink, SmartArt and controls go in this order; content added to a queue after its pass has begun
// waits there for another call.
void PersistQueuedParts(KXlsbWriteDrawingHelper& helper) {
  PersistParts(helper.GetInkQueue(), helper);
  PersistParts(helper.GetSmartArtQueue(), helper);
  PersistParts(helper.GetControlQueue(), helper);
}

}  // namespace xlsb
