#include "host/drawing/markup.h"
#include "host/drawing/shape_markup.h"
#include "host/drawing/shape_tree.h"
#include "platform/text.h"
#include "sdk/drawing_callback.h"
#include "sdk/package.h"

namespace host {
namespace {

using drawing::GraphicKind;
using drawing::ShapeKind;
using drawing::SmartArt;

/// Copies a group without its shapes. Its inherited prefixes go onto the parts that are copied.
pugi::xml_node AppendBareGroup(pugi::xml_node store, pugi::xml_node source) {
  auto group = store.append_child(source.name());
  if (const auto name = ElementOf(source).Name(); ElementOf(group).Name() != name) {
    DeclarePrefix(group, PrefixOf(source), name.uri);
  }
  for (const auto child : source) {
    if (child.type() == pugi::node_element && !ChosenShape(child)) AppendCopy(group, child);
  }
  return group;
}

/// The first shape in a choice or a fallback, which may have an anchor around it.
/// An empty formula tells the model nothing, so it stays in the markup as the file spelled it, and
/// a formula that the model gains later takes its place.
WStr TakeFormulaAttribute(pugi::xml_node node, XmlName name) {
  auto value = TextAttribute(node, name);
  if (!value.empty()) node.remove_attribute(FindAttribute(node, name));
  return value;
}

pugi::xml_node FirstShapeIn(pugi::xml_node branch) {
  return branch.find_node([](pugi::xml_node node) { return ShapeKindOf(node).has_value(); });
}

/// Appends alternate content with an empty choice that requires the same as `choice`.
pugi::xml_node AppendAlternatives(pugi::xml_node store, pugi::xml_node choice,
                                  pugi::xml_node fallback) {
  auto alternatives = store.append_child("mc:AlternateContent");
  SetAttribute(alternatives, "xmlns:mc", xmlns::kMarkupCompatibility);

  const auto emptyChoice = alternatives.append_child("mc:Choice");
  const auto required = TextAttribute(choice, "Requires");
  for (const auto word : Split(required, u' ')) {
    const auto prefix = ToUtf8(word);
    if (!prefix.empty()) DeclarePrefix(emptyChoice, prefix, NamespaceOf(choice, prefix));
  }
  SetAttribute(emptyChoice, "Requires", required);

  const auto holder = alternatives.append_child("mc:Fallback");
  if (fallback) AppendCopy(holder, fallback);
  return alternatives;
}

class ShapeReader {
 public:
  ShapeReader(pugi::xml_node source, Shape& shape, drawing::IKDrawingHelper& helper)
      : source_(source), shape_(shape), helper_(helper), callback_(helper.GetDrawingCallback()) {}

  void Read() {
    Retain();
    ReadIdentity();
    ReadTransform();
    ReadFormulas();
    ReadText();
    ReadPicture();
    ReadGraphicData();
    RetainAlternatives();
    ResolveRelationships();
    if (shape_.IsGroup()) ReadChildren();
  }

 private:
  void Retain() {
    shape_.kind = ShapeKindOf(source_).value_or(ShapeKind::Shape);
    const auto store = shape_.Tree().MarkupStore();
    element_ = shape_.IsGroup() ? AppendBareGroup(store, source_) : AppendCopy(store, source_);
    shape_.markup = std::make_unique<ShapeMarkup>(ShapeMarkup{.element = element_});
  }

  void ReadIdentity() {
    auto identity = IdentityOf(element_);
    callback_.setShapeId(shape_, identity.attribute("id").as_uint());
    shape_.name = TextAttribute(identity, "name");
    shape_.hidden = identity.attribute("hidden").as_bool();

    // A click without a relationship leads nowhere that the model could hold, and stays as it is.
    auto click = ChildNamed(identity, "hlinkClick");
    const auto id =
        click ? FindAttribute(click, RelationshipAttribute("id")) : pugi::xml_attribute();
    if (id && callback_.readHyperlink(shape_, ElementOf(click))) {
      click.remove_attribute(id);
      click.remove_attribute("tooltip");
      shape_.markup->linkTaken = true;
    }

    // The number is given anew on saving, and the extension goes where there is no VML form.
    if (const auto twin = DescendantNamed(identity, "compatExt")) {
      shape_.graphic.Edit().kind = GraphicKind::LegacyTwin;
      callback_.setShapeSpId(shape_, TextAttribute(twin, "spid"));
    }
  }

  void ReadTransform() {
    const auto transform = ReadTransformOf(element_);
    if (!transform) return;
    callback_.setShapeOffset(shape_, transform->rect.x, transform->rect.y);
    callback_.setShapeExtent(shape_, transform->rect.width, transform->rect.height);
    callback_.setShapeRotation(shape_, transform->rotation);
    if (!shape_.transform) return;
    shape_.transform->flipHorizontal = transform->flipHorizontal;
    shape_.transform->flipVertical = transform->flipVertical;
    shape_.transform->childFrame = transform->childFrame;
  }

  void ReadFormulas() {
    callback_.setShapeMacro(shape_, TakeFormulaAttribute(element_, "macro"));
    callback_.setShapeTextLink(shape_, TakeFormulaAttribute(element_, "textlink"));
    const auto camera = DescendantNamed(PicturePropertiesOf(element_), "cameraTool");
    if (LocalName(camera.parent()) == "ext" && callback_.readCamera(shape_, ElementOf(camera))) {
      RemoveExtension(camera.parent());
    }
  }

  void ReadText() {
    if (const auto body = ChildNamed(element_, "txBody")) {
      callback_.readTextBox(shape_, ElementOf(body));
      shape_.markup->text = shape_.textFrame;
    }
  }

  /// The link of a picture that is embedded as well stays in the markup.
  void ReadPicture() {
    const auto blip = BlipOf(element_);
    if (!blip) return;
    for (const auto name : {"embed", "link"}) {
      shape_.media =
          helper_.GetRelationshipMedia(TakeTextAttribute(blip, RelationshipAttribute(name)));
      if (shape_.media) return;
    }
  }

  void ReadGraphicData() {
    if (shape_.kind != ShapeKind::GraphicFrame) return;
    auto data = GraphicDataOf(element_);
    const auto content = FirstElement(data);
    const auto id = TextAttribute(content, RelationshipAttribute("id"));
    shape_.graphic.Edit().kind = GraphicKindOf(data.attribute("uri").value());
    switch (shape_.graphic->kind) {
      case GraphicKind::Chart: ReadChart(id); break;
      case GraphicKind::Slicer: callback_.readSlicer(shape_, TextAttribute(content, "name")); break;
      case GraphicKind::WebExtension: callback_.readWebExtension(shape_, id); break;
      case GraphicKind::SmartArt: shape_.graphic.Edit().smartArt = ReadSmartArt(content); break;
      case GraphicKind::LegacyTwin:
        callback_.setShapeSpId(shape_, TextAttribute(content, "spid"));
        break;
      default: break;
    }
    if (shape_.graphic->kind != GraphicKind::Other) data.remove_children();
  }

  /// A part that yields no chart is carried as it is.
  void ReadChart(WStrView id) {
    callback_.readChart(shape_, id);
    if (!shape_.graphic->chart && helper_.GetCurrentPart()->FindPart(PartKind::Chart, id)) {
      shape_.graphic.Edit().kind = GraphicKind::Other;
    }
  }

  std::shared_ptr<drawing::IRetainedPart> ReadDiagramPart(WStrView id) const {
    const auto* relationship = helper_.GetCurrentPart()->FindRelationship(id);
    return relationship && relationship->part ? ReadRetainedPart(*relationship->part, helper_)
                                              : nullptr;
  }

  std::shared_ptr<SmartArt> ReadSmartArt(pugi::xml_node ids) const {
    auto graphic = std::make_shared<SmartArt>();
    for (size_t i = 0; i < std::size(kSmartArtAttributes); ++i) {
      graphic->parts[i] =
          ReadDiagramPart(TextAttribute(ids, RelationshipAttribute(kSmartArtAttributes[i])));
      if (!graphic->parts[i]) return nullptr;
    }
    graphic->parts[SmartArt::Drawing] =
        ReadDiagramPart(TextAttribute(DrawingLinkOf(*graphic), "relId"));
    return graphic;
  }

  /// The choice may hold the shape or its whole anchor. For a shape with a VML form it always holds
  /// the anchor, has no fallback, and is written by the filter.
  void RetainAlternatives() {
    const bool holdsShape = LocalName(source_.parent()) == "Choice";
    const auto choice = holdsShape ? source_.parent() : source_.parent().parent();
    if (LocalName(choice) != "Choice") return;
    // A fallback stands for the whole choice, so one shape carries it.
    const auto fallback = FirstShapeIn(choice) == source_
                              ? FirstShapeIn(ChildNamed(choice.parent(), "Fallback"))
                              : pugi::xml_node();
    if (!holdsShape && !fallback) return;
    shape_.markup->alternatives = AppendAlternatives(shape_.Tree().MarkupStore(), choice, fallback);
  }

  void ResolveRelationships() {
    auto& markup = *shape_.markup;
    const auto content = shape_.kind == ShapeKind::Ink ? element_ : GraphicDataOf(element_);
    markup.contentMissing = !markup.relations.ResolveAttributes(content, helper_);
    markup.relations.ResolveAttributes(element_, helper_);
    markup.relations.ResolveAttributes(markup.alternatives, helper_);
  }

  void ReadChildren() {
    for (const auto child : source_) {
      if (const auto element = ChosenShape(child)) {
        callback_.readShape(ElementOf(element), shape_.Layer(), &shape_);
      }
    }
  }

  pugi::xml_node source_;
  pugi::xml_node element_;
  Shape& shape_;
  drawing::IKDrawingHelper& helper_;
  drawing::DrawingReadCallback& callback_;
};

}  // namespace
}  // namespace host

void drawing::readTransform(XmlElement element, AbstractShape& shape, IKDrawingHelper& helper) {
  host::ShapeReader(host::NodeOf(element), host::Shape::Of(shape), helper).Read();
}
