#include "host/drawing/retained_part.h"

#include <algorithm>

#include "host/drawing/markup.h"
#include "platform/text.h"

namespace host {
namespace {

/// A relationship to any other kind would copy a part that the filter writes itself.
constexpr PartKind kRetainedKinds[] = {
    PartKind::Unknown,      PartKind::Chart,      PartKind::ChartUserShapes, PartKind::CustomXml,
    PartKind::Ink,          PartKind::Image,      PartKind::EmbeddedPackage, PartKind::OleObject,
    PartKind::WebExtension, PartKind::XovControl, PartKind::VmlDrawing};

/// "xl/charts/style#.xml" for "xl/charts/style12.xml".
WStr NamePattern(WStrView name) {
  const auto fileStart = name.rfind(u'/') + 1;
  const auto stemEnd = std::min(name.find(u'.', fileStart), name.size());
  const auto numberStart = name.substr(0, stemEnd).find_last_not_of(u"0123456789") + 1;
  return WStr(name.substr(0, numberStart)) + u'#' + WStr(name.substr(stemEnd));
}

}  // namespace

RetainedPart::RetainedPart(drawing::IKDrawingHelper& helper) {
  auto& part = *helper.GetCurrentPart();
  type_ = {.contentType = part.ContentType(), .name = NamePattern(part.GetPartUrl())};
  bytes_ = ReadAll(*part.GetStream());
  // A save passes on no markup that does not parse, nor a document type. Markup that leads
  // elsewhere is written again from its tree, with the new ids, and so is markup whose stored
  // bytes are not in the encoding that it declares; other markup as it is.
  if (type_.contentType.ends_with(u"xml")) {
    auto tree = ParseUnlessMalformed(bytes_);
    // An id that none of the part's relationships has leads nowhere in the saved book either.
    damaged_ = !tree || NamesRelationship(tree->document_element(), [&](std::string_view id) {
      return !part.FindRelationship(FromUtf8(id));
    });
    if (damaged_ || !part.Relationships().empty() || !DeclaresItsEncoding(bytes_)) {
      tree_ = std::move(tree);
      parsed_ = true;
      bytes_ = Bytes();
    }
  }

  for (const auto& relationship : part.Relationships()) {
    if (tree_) {
      relations_.Resolve(relationship, helper);
    } else {
      relations_.ResolveKeepingId(relationship, helper);
    }
  }
}

pugi::xml_node RetainedPart::Root() {
  if (!std::exchange(parsed_, true)) {
    tree_ = ParseUnlessMalformed(bytes_);
    if (tree_) bytes_ = Bytes();
  }
  return tree_ ? tree_->document_element() : pugi::xml_node();
}

void RetainedPart::Persist(drawing::IKWriteDrawingHelper& helper) const {
  const auto ids = relations_.Issue(helper);
  if (!tree_) return helper.GetCurrentPart()->Persist(bytes_);

  // The tree stays as it was read, for the next save.
  TreeEdits edits;
  const auto root = tree_->document_element();
  Relations::Rewrite(root, ids, edits);
  WriteXmlPart(*helper.GetCurrentPart()->GetStream(), root);
}

}  // namespace host

std::shared_ptr<drawing::IRetainedPart> drawing::ReadRetainedPart(OpenXmlPart& part,
                                                                  IKDrawingHelper& helper) {
  if (std::ranges::count(host::kRetainedKinds, part.Kind()) == 0) return nullptr;
  auto& retained = helper.RetainedPartOf(part);
  if (!retained && helper.CanEnter(part)) {
    const PartScope scope(helper, part);
    retained = std::make_shared<host::RetainedPart>(helper);
    // Left out, as a part that is missing is, and read again by nothing else that leads here.
    if (host::RetainedPart::Of(*retained).IsDamaged()) retained = nullptr;
  }
  return retained;
}
