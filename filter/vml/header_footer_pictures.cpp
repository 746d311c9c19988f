/*
 * Reads and writes the pictures of a sheet's headers and footers, whose place is told by the
 * shape's id and not by coordinates. On reading, each plain shape becomes a picture on the layer,
 * and its id is split into a section and a kind of page. On writing, the client first maps each
 * placed picture back to such an id. The export then numbers the shapes, adds the part and lets
 * the exporter ask the client for each shape's data.
 */
#include "filter/vml/header_footer_pictures.h"

#include <cmath>
#include <utility>

#include "filter/drawing/read_helper.h"
#include "filter/drawing/write_helper.h"
#include "filter/vml/adaptor_base.h"
#include "filter/vml/client_base.h"
#include "filter/vml/lengths.h"
#include "filter/vml/shape_id.h"
#include "platform/mapping.h"
#include "sdk/drawing.h"
#include "sdk/header_footer_pictures.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;
using vml::KVmlShape;
using Pages = HeaderFooterPlace::Pages;
using Section = HeaderFooterPlace::Section;

// An id is one of the first words and then one of the second. A picture that has several places is
// named after the first in this order.
constexpr auto kSections = MakeMapping<WStrView, Section>({
    {u"CH", Section::CentreHeader},
    {u"LH", Section::LeftHeader},
    {u"RH", Section::RightHeader},
    {u"CF", Section::CentreFooter},
    {u"LF", Section::LeftFooter},
    {u"RF", Section::RightFooter},
});
constexpr auto kPages = MakeMapping<WStrView, Pages>({
    {u"", Pages::Ordinary},
    {u"FIRST", Pages::First},
    {u"EVEN", Pages::Even},
});
constexpr size_t kSectionWordSize = 2;

// "LHFIRST" splits into "LH" and "FIRST", the left header of the first page; "LH" alone leaves an
// empty rest, which stands for ordinary pages. Both halves must match in full, so "LHX" has no
// place.
std::optional<HeaderFooterPlace> PlaceOfId(WStrView id) {
  const auto section = kSections.Forward(id.substr(0, kSectionWordSize));
  const auto pages = section ? kPages.Forward(id.substr(kSectionWordSize)) : std::nullopt;
  return pages ? std::optional(HeaderFooterPlace{*pages, *section}) : std::nullopt;
}

i64 ExtentOf(const vml::Length& length, Axis axis) {
  // Rounds to a whole twip before the step to EMU: 10.5 twips become 11, or 6985 EMU. A length
  // that does not convert gives 0.
  return ToCoordinate(std::floor(MUnitToTwips(length, axis).value_or(0) + 0.5) * kEmuPerTwip);
}

class YqDomVmlHFPDgAdaptor final : public KDgAdaptorBase {
 public:
  YqDomVmlHFPDgAdaptor(KXlsxDrawingHelper& helper, IHeaderFooterPictures& pictures)
      : KDgAdaptorBase(helper, pictures.Layer()), pictures_(pictures) {}

  AbstractShape* AcceptShape(KVmlShape& source, AbstractShape* parent) override {
    if (source.catalog != vml::ShapeCatalog::Shape) return nullptr;
    auto& shape = canvas_.CreateShape(drawing::ShapeKind::Picture, parent);
    const auto& style = source.MakeShapeStyle();
    // Only the size is taken from the style, because the place comes from the id.
    shape.transform.emplace().rect = {.width = ExtentOf(style.width, Axis::Horizontal),
                                      .height = ExtentOf(style.height, Axis::Vertical)};
    ImportHeaderFooterPicture(shape, source.id);
    AssignShapeId(helper_.GetBook(), shape, source.indexId);
    return &shape;
  }

  void OnShapeCreated(AbstractShape& shape) override { shape.CheckName(shape.Id()); }

 private:
  void ImportHeaderFooterPicture(const AbstractShape& shape, WStrView id) {
    // A picture whose id names no place stays on the layer without one.
    if (const auto place = PlaceOfId(id)) pictures_.SetPicture(*place, shape);
  }

  IHeaderFooterPictures& pictures_;
};

class DrawingClientInterpretHFP final : public DrawingClientInterpretBase {
 public:
  DrawingClientInterpretHFP(KOoxmlWriteDrawingHelper& helper, const IHeaderFooterPictures& pictures)
      : DrawingClientInterpretBase(helper) {
    // The map is filled once, so a picture placed after this is not in it.
    BuildPositionMap(pictures);
  }

  void FillClientAnchor(const AbstractShape& shape, KVmlShape& target) override {
    const auto rect = shape.transform.value_or(drawing::Transform2D()).rect;
    target.style = StyleOfBox({.width = rect.width, .height = rect.height});
  }

  void FillObjectType(const AbstractShape& shape, KVmlShape& target) override {
    // The reader finds the place by this id, so it must be the word for the place and not the
    // shape's name.
    target.id = PositionName(shape);
  }

  void FillHyperlink(const AbstractShape& /*shape*/, KVmlShape& /*target*/) override {}

 private:
  void BuildPositionMap(const IHeaderFooterPictures& pictures) {
    // The pages form the outer loop and emplace keeps the first entry. A picture that is both the
    // left header of ordinary pages and the centre header of the first page is therefore "LH", not
    // "CHFIRST".
    for (const auto& [pagesWord, pages] : kPages.rows) {
      for (const auto& [sectionWord, section] : kSections.rows) {
        const auto* picture = pictures.Picture({pages, section});
        if (picture) positions_.emplace(picture, WStr(sectionWord).append(pagesWord));
      }
    }
  }

  /// A picture without a place has none and is known by its number, so that it takes no other's.
  WStr PositionName(const AbstractShape& shape) const {
    const auto position = positions_.find(&shape);
    return position == positions_.end() ? WStr() : position->second;
  }

  // Keyed by address, so the shapes must outlive the client.
  std::unordered_map<const AbstractShape*, WStr> positions_;
};

}  // namespace

void ReadHeaderFooterVml(OpenXmlPart& part, KXlsxDrawingHelper& helper) {
  YqDomVmlHFPDgAdaptor(helper, helper.Sheet().Get<IHeaderFooterPictures>()).Read(part);
}

OpenXmlPart* ExportHeaderFooterVml(WorksheetPart& sheetPart, KOoxmlWriteDrawingHelper& helper) {
  // Looked at first, so that a sheet without such pictures gets no service for them.
  if (std::as_const(helper.Sheet()).Get<IHeaderFooterPictures>().Layer().Shapes().empty()) {
    return nullptr;
  }
  auto& pictures = helper.Sheet().Get<IHeaderFooterPictures>();
  const auto& layer = pictures.Layer();
  // The numbers are settled before the client runs, since FillShapeId falls back on a shape's own
  // id.
  for (const auto& shape : layer.Shapes()) {
    AssignShapeId(helper.Sheet().Book(), *shape, shape->Id());
  }

  auto& part = sheetPart.AddVmlDrawingHFPart();
  // Makes the new part the helper's current one while the shapes are written, so that the
  // relationships of their images belong to it.
  const drawing::PartScope scope(helper, part);
  DrawingClientInterpretHFP client(helper, pictures);
  vml::Persist(part, *vml::CreateLegacyDgDomExporter(layer, client));
  return &part;
}

}  // namespace xlsb
