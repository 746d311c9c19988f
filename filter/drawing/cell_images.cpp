/*
 * Reads and writes the workbook part that holds the pictures placed in cells. Both directions work
 * on the book's ICellImages store and borrow the shared drawing helper: a scope object makes the
 * part the current one and a callback adapts the common shape code, each until the function
 * returns. Reading builds shapes in the store's layer and enters them in its index; writing walks
 * that layer and leaves out what need not be saved.
 */
#include "filter/drawing/cell_images.h"

#include "filter/core/import_context.h"
#include "filter/drawing/drawing_writer.h"
#include "filter/drawing/read_helper.h"
#include "filter/drawing/shape_reading.h"
#include "filter/drawing/shape_writing.h"
#include "filter/drawing/write_helper.h"
#include "filter/writer/writer_env.h"
#include "filter/xmlparts/xml_writer.h"
#include "sdk/drawing_callback.h"
#include "sdk/package_parts.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;
using drawing::ShapeKind;

constexpr std::string_view kCellImageUri = SUITE_URI("/officeDocument/2017/yqCustomData");

class KYqCellImageDrawingCallBack final : public drawing::DrawingReadCallback {
 public:
  KYqCellImageDrawingCallBack(ICellImages& store, drawing::IKDrawingHelper& helper)
      : store_(store), helper_(helper) {}

  AbstractShape& createDiagramShape(drawing::ShapeTree& layer, AbstractShape* parent) override {
    // A diagram becomes a plain picture in this layer.
    return layer.CreateShape(ShapeKind::Picture, parent);
  }

  // Reading a shape puts it into the layer only, so the store's index is filled here, once the
  // shape is complete.
  void completeShape(AbstractShape& shape) override { store_.AddToIndex(shape); }

  AbstractShape* readShape(XmlElement element, drawing::ShapeTree& layer,
                           AbstractShape* parent) override {
    return ReadShape(element, layer, parent, helper_);
  }

 private:
  ICellImages& store_;
  drawing::IKDrawingHelper& helper_;
};

/// A picture in a cell is on no sheet.
class KCellImageWriteCallback final : public drawing::DrawingWriteCallback {
 public:
  explicit KCellImageWriteCallback(drawing::IKWriteDrawingHelper& helper) : helper_(helper) {}

  std::optional<drawing::ShapeForm> exportForm(AbstractShape& shape) override {
    if (!isShapeNeedExport(shape)) return std::nullopt;
    return PrepareShapeExport(shape, helper_);
  }

 private:
  drawing::IKWriteDrawingHelper& helper_;
};

class KCellImagePartHandler final : public XmlAttrDefaultHandler, private XmlAttrCallback {
 public:
  KCellImagePartHandler(drawing::IKDrawingHelper& helper, drawing::ShapeTree& layer)
      : helper_(helper), layer_(layer) {}

  XmlAttrHandler* EnterSubElement(XmlName name) override {
    // The collector gathers a whole cellImage element and hands it to AddElementAttr, which can
    // then look at the children together.
    return name == XmlName(kCellImageUri, "cellImage") ? &collector_ : nullptr;
  }

 private:
  void AddElementAttr(XmlElement image) override {
    AbstractShape* picture = nullptr;
    for (const auto child : image.Children()) {
      if (child.Is({xmlns::kSpreadsheetDrawing, "pic"})) {
        // A picture that cannot be read sets this to null, so the data behind it is dropped and
        // does not land on the picture before it. Data that comes ahead of the first picture is
        // passed over too.
        picture = ReadShape(child, layer_, nullptr, helper_);
      } else if (picture && child.Is({kCellImageUri, "extObjData"})) {
        ReadExtData(child, *picture);
      }
    }
  }

  static void ReadExtData(XmlElement element, AbstractShape& picture) {
    drawing::ShapeExtData extData{element.Attr({kCellImageUri, "type"}).value_or(WStr()),
                                  element.Attr({kCellImageUri, "data"}).value_or(WStr())};
    // Type and data are of use only together. If either is missing or empty, extData stays unset
    // and no extObjData element is written for the shape later.
    if (!extData.type.empty() && !extData.data.empty()) picture.extData = std::move(extData);
  }

  drawing::IKDrawingHelper& helper_;
  drawing::ShapeTree& layer_;
  XmlAttrBuilder collector_{*this};
};

void WriteCellImageExtData(KXmlWriter& out, const drawing::ShapeExtData& extData) {
  out.WriteElement(u"yqc:extObjData", [&] {
    out.WriteAttr(u"yqc:type", extData.type);
    out.WriteAttr(u"yqc:data", extData.data);
  });
}

void WriteCellImageList(KXmlWriter& out, ICellImages& store, KXlsbWriteDrawingHelper& helper) {
  for (const auto& shape : store.Layer().Shapes()) {
    // The store decides for pictures alone; shapes of other kinds go straight to the next test.
    if (shape->kind == ShapeKind::Picture && !store.IsKept(*shape)) continue;
    // The installed callback is asked before the element is opened. Its exportForm makes the same
    // test, but that is too late to keep an empty cellImage element out of the part.
    if (!helper.GetDrawingCallback().isShapeNeedExport(*shape)) continue;
    out.WriteElement(u"yqc:cellImage", [&] {
      WriteSmlShape(out, *shape, helper);
      if (shape->extData) WriteCellImageExtData(out, *shape->extData);
    });
  }
}

void WriteCellImagesPart(ICellImages& store, KXlsbWriteDrawingHelper& helper) {
  // The top part is the one that the scope in WriteCellImages has set, so this function works only
  // within such a scope.
  KXmlWriter out(helper.TopPart());
  out.StartDocument();
  out.WriteElement(u"yqc:cellImages", [&] {
    // Namespaces belong in the start tag of the root, so they are declared before the first child
    // is written.
    DeclareDrawingNamespaces(out);
    out.DeclareNamespace(u"yqc", kCellImageUri);
    WriteCellImageList(out, store, helper);
  });
  out.EndDocument();
}

}  // namespace

void ReadCellImages(WorkbookPart& workbook, KXlsbImportContext& context) {
  auto* part = workbook.FindPart(PartKind::CellImages);
  if (!part) return;

  const auto start = std::chrono::steady_clock::now();
  auto& store = context.Book().Get<ICellImages>();
  auto& helper = context.DrawingHelper();
  // The lock is taken first and thus released last, after the handler, the callback and the part
  // scope are gone.
  const drawing::LayerLock lock(store.Layer());
  const drawing::PartScope scope(helper, *part);
  KYqCellImageDrawingCallBack callback(store, helper);
  // Declared after the callback and so destroyed before it, which keeps the helper from holding a
  // callback that no longer exists. WriteCellImages depends on the same order.
  const auto installed = helper.UseDrawingCallback(callback);
  KCellImagePartHandler handler(helper, store.Layer());
  part->Read(handler, context.GetProgressCallback());

  auto& statistics = context.Book().Get<IBookDrawings>().Statistics();
  // The statistics are set only after a complete read: they stay as they were when the book has no
  // such part or when reading throws.
  statistics.cellImagePartSize = part->GetStream()->Size();
  statistics.cellImageReadTime =
      duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

void WriteCellImages(KXlsbWriterEnv& env) {
  auto& store = env.Book().Get<ICellImages>();
  // Returns before AddCellImagePart is called, so a book without cell images gets no such part.
  if (store.Layer().Shapes().empty()) return;

  auto& helper = env.DrawingHelper();
  const drawing::PartScope scope(helper, env.GetWorkbookPart().AddCellImagePart());
  KCellImageWriteCallback callback(helper);
  const auto installed = helper.UseDrawingCallback(callback);
  WriteCellImagesPart(store, helper);
}

}  // namespace xlsb
