/*
 * Turns the shapes of a layer into VML forms, one for each Pop, so that a caller need not hold
 * them all. ExportShape starts from the shape's markup, or from a template when it has none, and
 * then lets the client fill in id, anchor, object type and hyperlink. The element to write and the
 * renewed relationship ids travel with the form in a Retained.
 */
#include "host/drawing/shape_tree.h"
#include "host/vml/retained.h"
#include "host/vml/templates.h"
#include "sdk/vml_export.h"

namespace host {
namespace {

constexpr u32 kWindowTextColor = IKDgDomClientIntepret::kPaletteColor | kSystemForeground;

vml::KVmlShape FormFromTemplate(const Shape& shape, const IKDgDomClientIntepret& client,
                                vml::Retained& retained) {
  const auto pattern = TemplateFor(shape);
  retained.element = pattern.element;
  retained.fillColor = client.ConvertColor(pattern.fillColor);
  retained.strokeColor = client.ConvertColor(kWindowTextColor);

  vml::KVmlShape form;
  form.spt = pattern.spt;
  form.refersToType = true;
  return form;
}

vml::KVmlShape FormFromMarkup(const VmlMarkup& markup, IKDgDomClientIntepret& client,
                              vml::Retained& retained) {
  // Copied before the new ids are set, so that they land in this form's own copy and the shape's
  // markup stays unchanged.
  retained = *markup.retained;
  for (const auto& [id, image] : markup.images) retained.newIds[id] = client.GetImageRelId(*image);
  return markup.Form();
}

class LayerExporter final : public vml::ILegacyDgCallback {
 public:
  LayerExporter(const drawing::ShapeTree& layer, IKDgDomClientIntepret& client)
      : left_(layer.Shapes()), client_(client) {}

  std::optional<vml::KVmlShape> Pop() override {
    if (left_.empty()) return std::nullopt;
    const auto& shape = *left_.front();
    left_ = left_.subspan(1);
    return vml::ExportShape(shape, client_);
  }

 private:
  drawing::ShapeList left_;
  IKDgDomClientIntepret& client_;
};

}  // namespace
}  // namespace host

namespace vml {

KVmlShape ExportShape(const drawing::AbstractShape& shape, IKDgDomClientIntepret& client) {
  const auto* markup = host::Shape::Of(shape).vmlMarkup.get();
  const auto retained = std::make_shared<Retained>();
  auto form = markup ? host::FormFromMarkup(*markup, client, *retained)
                     : host::FormFromTemplate(host::Shape::Of(shape), client, *retained);
  // Set after the form is made, since the copy from the markup replaces the whole of Retained.
  retained->hidden = shape.hidden;
  if (shape.media) retained->pictureId = client.GetImageRelId(*shape.media);
  form.retained = retained;

  client.FillShapeId(shape, form);
  if (markup && markup->nameWithoutId == form.id) form.id.clear();
  client.FillClientAnchor(shape, form);
  client.FillObjectType(shape, form);
  client.FillHyperlink(shape, form);
  // Comes after the client's calls, which are given the form to fill. With the style still equal
  // to the markup's, the writer can give a group member its style as read.
  retained->boxSetAnew = !markup || form.style != markup->style;
  return form;
}

std::unique_ptr<ILegacyDgCallback> CreateLegacyDgDomExporter(const drawing::ShapeTree& layer,
                                                             IKDgDomClientIntepret& client) {
  return std::make_unique<host::LayerExporter>(layer, client);
}

}  // namespace vml
