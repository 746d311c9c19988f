/*
 * Turns a shape of the model into markup. The shape's kept element, or a template when there is
 * none of the right kind, is appended to the output tree, and the model's values are then set in
 * that copy. AppendShape runs one ShapeWriter for one shape, and a group comes back to it for its
 * children. The helper and the callback supply what depends on the part being written, such as
 * relationship ids. write4Sml takes the same path through a scratch tree for callers that hold an
 * XML writer.
 */
#include "host/drawing/shape_writer.h"

#include "host/drawing/markup.h"
#include "host/drawing/shape.h"
#include "host/drawing/shape_markup.h"
#include "host/drawing/shape_templates.h"

namespace host {
namespace {

using drawing::GraphicKind;
using drawing::ShapeKind;
using drawing::SmartArt;

constexpr std::string_view kCompatExtUri = "{63B3BB69-23CF-44E3-9099-C40C66FF867C}";

/// Builds a shape's element from its markup or a template, and sets the model's values in it.
class ShapeWriter {
 public:
  // Members are initialised in the order of their declaration, so kind_ has its value by the time
  // markup_ is compared with it. Declaring markup_ above kind_ would break that.
  ShapeWriter(Shape& shape, const drawing::ShapeForm& form, drawing::IKWriteDrawingHelper& helper)
      : shape_(shape),
        helper_(helper),
        callback_(helper.GetDrawingCallback()),
        form_(form),
        kind_(form.element),
        markup_(shape.markup && ShapeKindOf(shape.markup->element) == kind_ ? shape.markup.get()
                                                                            : nullptr) {}

  void AppendTo(pugi::xml_node parent) {
    // Has to come first, as all later steps edit element_, and the slicer step needs alternatives_
    // too.
    AppendElement(parent);
    WriteIdentity();
    // Written only when it differs from what the element already says, so an unmoved shape keeps
    // its own markup for it.
    if (shape_.transform && shape_.transform != ReadTransformOf(element_)) {
      WriteTransformOf(element_, *shape_.transform);
    }
    WriteFormulas();
    switch (kind_) {
      case ShapeKind::Shape: return WriteText();
      case ShapeKind::Picture: return WritePicture();
      case ShapeKind::GraphicFrame: return WriteGraphicData();
      case ShapeKind::Group: return WriteChildren();
      default: return;
    }
  }

 private:
  GraphicKind Graphic() const { return form_.graphic; }

  // A kept wrapper is reused, and a slicer without one gets a new one, so alternatives_ is set for
  // each slicer. The element goes into the wrapper's first child, or straight into the parent when
  // there is no wrapper.
  void AppendElement(pugi::xml_node parent) {
    if (markup_ && markup_->alternatives) {
      alternatives_ = parent.append_copy(markup_->alternatives);
    } else if (Graphic() == GraphicKind::Slicer) {
      alternatives_ = AppendMarkup(parent, kSlicerAlternatives);
    }
    auto holder = alternatives_ ? alternatives_.first_child() : parent;
    element_ =
        markup_ ? holder.append_copy(markup_->element) : AppendMarkup(holder, TemplateOf(kind_));
    if (!markup_ && Graphic() == GraphicKind::LegacyTwin) DeclareChoiceScope();
    // Relationship ids count only within one part, so those copied with the markup are exchanged
    // for ids issued by the part being written. Starting at the wrapper also reaches the ids in
    // its fallback.
    if (markup_) {
      Relations::Rewrite(alternatives_ ? alternatives_ : element_,
                         markup_->relations.Issue(helper_));
    }
  }

  /// A twin is written inside a choice that declares these. Reading it back keeps them on its
  /// markup, so a twin made here declares them as well, and a save of the save is the same.
  void DeclareChoiceScope() {
    DeclarePrefix(element_, "a14", xmlns::kDrawing2010);
    DeclarePrefix(element_, "mc", xmlns::kMarkupCompatibility);
  }

  void WriteIdentity() {
    const auto identity = IdentityOf(element_);
    if (!identity) return;
    SetAttribute(identity, "id", shape_.Id());
    SetAttribute(identity, "name", shape_.name);
    // A twin that is not a frame is hidden from the readers that show its VML form instead.
    if (!IsShapeTwin() || shape_.hidden)
      SetOptionalBoolAttribute(identity, "hidden", shape_.hidden);
    WriteHyperlink(identity);
    WriteTwinNumber(identity);
  }

  bool IsShapeTwin() const {
    return Graphic() == GraphicKind::LegacyTwin && kind_ != ShapeKind::GraphicFrame;
  }

  /// The number of a twin's VML form, in the extension that a twin other than a frame is known by.
  void WriteTwinNumber(pugi::xml_node identity) {
    // Three cases follow: a shape that is no twin loses a leftover number, a frame without one
    // gets none, since WriteGraphicData puts its number on compatSp, and any other twin has its
    // number set, with the extension made if need be.
    auto twin = DescendantNamed(identity, "compatExt");
    if (Graphic() != GraphicKind::LegacyTwin) {
      if (twin && LocalName(twin.parent()) == "ext") RemoveExtension(twin.parent());
      return;
    }
    if (!twin && !IsShapeTwin()) return;
    if (!twin) {
      auto list = ChildNamed(identity, "extLst");
      if (!list) list = identity.append_child("a:extLst");
      auto extension = list.append_child("a:ext");
      SetAttribute(extension, "uri", kCompatExtUri);
      twin = extension.append_child("a14:compatExt");
      // Declared on the element itself, because a14 is not among the prefixes that the root is
      // sure to declare.
      DeclarePrefix(twin, "a14", xmlns::kDrawing2010);
    }
    SetAttribute(twin, "spid", callback_.encodeVmlShapeId(shape_));
  }

  /// The model's link goes in place of the click of the markup, and takes what the model does not
  /// hold of it. A click that the model did not take stays while no link replaces it.
  void WriteHyperlink(pugi::xml_node identity) {
    const auto rest = ChildNamed(identity, "hlinkClick");
    // The writer is placed at the first child so that a click written now is found ahead of the
    // old one. If the lookup still gives the old one, the callback wrote nothing.
    TreeWriter writer(identity, identity.first_child());
    callback_.writeHyperlink(writer, shape_);
    auto click = ChildNamed(identity, "hlinkClick");
    // With no new link, the old click goes only if the model had taken it, which means that the
    // link was removed since.
    if (!rest || (click == rest && !(markup_ && markup_->linkTaken))) return;
    if (click != rest) {
      // The model's values win. If the new click has r:id and tooltip and the old one r:id and
      // action, only action is copied.
      for (const auto attribute : rest.attributes()) {
        if (!click.attribute(attribute.name())) click.append_copy(attribute);
      }
      for (const auto child : rest) click.append_copy(child);
    }
    identity.remove_child(rest);
  }

  void WriteFormulas() {
    // Groups and ink take no macro attribute, and of the rest only a plain shape can take its text
    // from a cell.
    if (kind_ == ShapeKind::Group || kind_ == ShapeKind::Ink) return;
    TreeWriter writer(element_);
    callback_.writeMacroAtt(writer, shape_);
    if (kind_ == ShapeKind::Shape) callback_.writeTextLinkAttr(writer, shape_);
  }

  void WriteText() {
    auto body = ChildNamed(element_, "txBody");
    if (!callback_.hasTextFrame(shape_)) {
      // For a shape that had no body this does nothing, as pugixml ignores the removal of a null
      // node.
      element_.remove_child(body);
      return;
    }
    if (!body) {
      // Takes the prefix of the shape's own element, so the body falls into the same namespace.
      // Its bodyPr has to stand before the paragraphs.
      body = element_.append_child(QualifiedName(PrefixOf(element_), "txBody").c_str());
      body.append_child("a:bodyPr");
    }
    callback_.writeTextBox(ElementOf(body), shape_);
  }

  void WritePicture() {
    if (const auto blip = BlipOf(element_); blip && shape_.media) {
      const auto ids = helper_.AddPictureRelationships(*shape_.media);
      // A picture may be embedded, linked or both. An empty id leaves its attribute as it was.
      if (!ids.embedId.empty()) SetAttribute(blip, "r:embed", ids.embedId);
      if (!ids.linkId.empty()) SetAttribute(blip, "r:link", ids.linkId);
    }
    if (shape_.IsCamera()) WriteCamera();
  }

  void WriteCamera() {
    const auto properties = PicturePropertiesOf(element_);
    const auto extensions = ChildNamed(properties, "extLst");
    SetAttribute(properties, "xmlns:a14", xmlns::kDrawing2010);
    // Told to the callback before either of the writing calls below.
    callback_.setWriteCameraInfo(!shape_.cameraRange->Empty());
    // An existing extension list receives just the camera's entry, while without one the callback
    // writes a whole list into the properties. Two lists side by side would not be valid.
    TreeWriter writer(extensions ? extensions : properties);
    if (extensions) {
      callback_.writeCameraInfo(writer, shape_);
    } else {
      callback_.writeExtList(writer, shape_);
    }
  }

  void WriteGraphicData() {
    const auto uri = UriOf(Graphic());
    auto data = GraphicDataOf(element_);
    // A graphic of a kind without a uri keeps the data that its markup had.
    if (uri.empty()) return;
    SetAttribute(data, "uri", uri);
    const auto appendContent = [&](std::string_view prefix, std::string_view local) {
      const auto content = data.append_child(QualifiedName(prefix, local).c_str());
      // The uri of the data is also the namespace of its content, so the one value serves both.
      // For a chart it is bound to the prefix c on c:chart.
      DeclarePrefix(content, prefix, uri);
      return content;
    };
    switch (Graphic()) {
      case GraphicKind::Chart: return WriteChart(appendContent("c", "chart"));
      case GraphicKind::Slicer: return WriteSlicer(data);
      case GraphicKind::SmartArt: return WriteSmartArt(appendContent("dgm", "relIds"));
      case GraphicKind::WebExtension:
        return SetAttribute(appendContent("we", "webextensionref"), "r:id",
                            callback_.getWebExtensionHostShapeArgs(shape_));
      case GraphicKind::LegacyTwin:
        return SetAttribute(appendContent("com14", "compatSp"), "spid",
                            callback_.encodeVmlShapeId(shape_));
      default: return;
    }
  }

  void WriteChart(pugi::xml_node chart) {
    TreeWriter writer(chart);
    callback_.writeChart(writer, shape_);
  }

  void WriteSlicer(pugi::xml_node data) {
    TreeWriter content(data);
    callback_.writeSlicer(content, shape_);

    // The fallback is the wrapper's last child. A copied wrapper can still hold the earlier
    // substitute, so it is emptied before the new one is written.
    auto holder = alternatives_.last_child();
    holder.remove_children();
    TreeWriter fallback(holder);
    if (shape_.media) {
      callback_.writeSlicerAsPic(fallback, shape_);
    } else {
      callback_.writeSlicerFallBack(fallback, shape_);
    }
  }

  void WriteSmartArt(pugi::xml_node element) {
    const auto& graphic = *shape_.graphic->smartArt;
    // The ids come in the order of kSmartArtAttributes, which the loop relies on when it pairs
    // them by index.
    const auto ids = helper_.AddSmartArtParts(graphic);
    for (size_t i = 0; i < std::size(kSmartArtAttributes); ++i) {
      SetAttribute(element, QualifiedName("r", kSmartArtAttributes[i]).c_str(), ids[i]);
    }
    // The data names its drawing by a relationship of the part that holds the frame.
    const auto link = DrawingLinkOf(graphic);
    if (!ids[SmartArt::Drawing].empty()) {
      SetAttribute(link, "relId", ids[SmartArt::Drawing]);
    } else if (link) {
      // With no drawing part to name, the whole extension goes, so that no stale id is left in the
      // data.
      RemoveExtension(link.parent());
    }
  }

  void WriteChildren() {
    // The children are appended behind whatever the group already holds, but the schema wants
    // extLst last, so it is moved to the end afterwards. A child without a form is left out
    // together with all below it.
    const auto extensions = ChildNamed(element_, "extLst");
    for (const auto& child : shape_.Children()) {
      if (const auto form = callback_.exportForm(*child))
        AppendShape(element_, *child, *form, helper_);
    }
    if (extensions) element_.append_move(extensions);
  }

  Shape& shape_;
  drawing::IKWriteDrawingHelper& helper_;
  drawing::DrawingWriteCallback& callback_;
  const drawing::ShapeForm form_;
  const ShapeKind kind_;
  // Null also when the markup is of another kind of element than the one that is written.
  const ShapeMarkup* const markup_;
  // Null unless the element is written inside an AlternateContent wrapper.
  pugi::xml_node alternatives_;
  pugi::xml_node element_;
};

}  // namespace

void AppendShape(pugi::xml_node parent, drawing::AbstractShape& shape,
                 const drawing::ShapeForm& form, drawing::IKWriteDrawingHelper& helper) {
  ShapeWriter(Shape::Of(shape), form, helper).AppendTo(parent);
}

}  // namespace host

void drawing::write4Sml(IXmlWriter& writer, AbstractShape& shape, const ShapeForm& form,
                        IKWriteDrawingHelper& helper) {
  pugi::xml_document scratch;
  // The root supplies the prefixes that AppendShape expects. Only its first child is passed on,
  // which is the wrapper when the shape has one.
  const auto root = host::AppendDrawingRoot(scratch, "shapes");
  host::AppendShape(root, shape, form, helper);
  host::WriteMarkup(writer, root.first_child());
}
