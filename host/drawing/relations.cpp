/*
 * Carries relationships from a part that is read to a part that is written. Resolving turns each
 * id into a target (a media item, a retained part or a text) in targets_, keyed by the id that was
 * read. Issuing relates those targets to the writer's current part and returns a map from old id
 * to new, which Rewrite then puts into the markup. Resolving must therefore come first, with the
 * source part current, and Issue must run before Rewrite. Retained parts hold relations of their
 * own, so both reading and writing can go on recursively from part to part.
 */
#include "host/drawing/relations.h"

#include <algorithm>

#include "host/drawing/markup.h"
#include "host/drawing/retained_part.h"
#include "host/package/part_types.h"
#include "platform/text.h"

namespace host {
namespace {

using drawing::IKDrawingHelper;
using drawing::IKWriteDrawingHelper;

/// The content type of a kept part that only its relationship tells; the part's own may be a
/// package's default, which a reader does not take for a part related this way.
std::optional<WStrView> ContentTypeFor(WStrView relationshipType) {
  struct KnownType {
    WStrView relationshipType;
    WStrView contentType;
  };
  static constexpr KnownType kTypes[] = {
      {u"http://schemas.microsoft.com/office/2011/relationships/chartStyle",
       u"application/vnd.ms-office.chartstyle+xml"},
      {u"http://schemas.microsoft.com/office/2011/relationships/chartColorStyle",
       u"application/vnd.ms-office.chartcolorstyle+xml"},
      {u"http://schemas.microsoft.com/office/2014/relationships/chartEx",
       u"application/vnd.ms-office.chartex+xml"},
  };
  // Only these types are overridden; for any other the caller goes on with the content type that
  // the part was read with.
  const auto* found = std::ranges::find(kTypes, relationshipType, &KnownType::relationshipType);
  if (found == std::end(kTypes)) return std::nullopt;
  return found->contentType;
}

/// A part of records that a relationship to markup leads to, such as a sheet's index named as a
/// chart or its style, is not kept under it: it would not read back as what the relationship says.
bool FitsItsRelationship(const OpenXmlPart& part, WStrView relationshipType) {
  const auto kind = KindOfRelationship(relationshipType);
  const auto expected = ContentTypeFor(relationshipType);
  // Markup is expected when the type is in the table above or its known part kind has an XML
  // content type. A relationship type that neither knows says nothing about the content, so its
  // part passes.
  const bool toMarkup = expected || (kind != PartKind::Unknown &&
                                     WStrView(PartTypeOf(kind).contentType).ends_with(u"xml"));
  return !toMarkup || part.ContentType().ends_with(u"xml");
}

std::shared_ptr<drawing::IRetainedPart> Retain(const Relationship& relationship,
                                               IKDrawingHelper& helper) {
  auto* part = relationship.part;
  // Null covers a relationship without a part, a part that does not fit, and whatever
  // ReadRetainedPart declines; Resolve treats them alike, as nothing to keep.
  if (!part || !FitsItsRelationship(*part, relationship.type)) return nullptr;
  return ReadRetainedPart(*part, helper);
}

bool LeadsToPicture(const Relationship& relationship) {
  return relationship.type.ends_with(u"/image") || relationship.type.ends_with(u"/hdphoto");
}

std::vector<pugi::xml_attribute> RelationshipAttributes(pugi::xml_node node) {
  std::vector<pugi::xml_attribute> found;
  for (const auto attribute : node.attributes()) {
    // The namespace decides, not the prefix or the local name, so embed, link, id and a diagram's
    // dm are all found.
    if (NameOf(node, attribute).uri == xmlns::kRelationships) found.push_back(attribute);
  }
  return found;
}

/// Each relationship attribute below `root` with the id that was issued for it.
template <class Set>
void ForEachIssued(pugi::xml_node root, const Relations::Ids& ids, const Set& set) {
  ForEachElement(root, [&](pugi::xml_node node) {
    // The text handed to `set` may belong to a temporary string that dies after the call, so `set`
    // must copy it and not keep the pointer.
    for (auto attribute : RelationshipAttributes(node)) {
      const auto issued = ids.find(FromUtf8(attribute.value()));
      // An empty id is how the format says that there is no relationship.
      set(attribute, issued == ids.end() ? "" : ToUtf8(issued->second).c_str());
    }
  });
}

WStr RelatePart(const RetainedPart& content, WStrView type, WStrView id,
                IKWriteDrawingHelper& helper) {
  auto& source = *helper.GetCurrentPart();
  // In a drawing, ink and controls go through the helper's own calls, which take neither `type`
  // nor `id`; the id they return is the one to use.
  if (source.Kind() == PartKind::Drawing) {
    if (content.Is(PartKind::Ink)) return helper.AddInkPart(content);
    if (content.Is(PartKind::XovControl)) return helper.AddXovControlPart(content);
  }

  auto* part = helper.GetSavedPart(content);
  // A part that several relationships lead to is written once and related each time. Its content
  // type then follows the relationship that was issued first.
  if (!part) {
    auto partType = content.Type();
    if (const auto contentType = ContentTypeFor(type)) partType.contentType = *contentType;
    part = &source.AddUnrelatedPart(partType);
    // Must come before Persist, which issues the part's own relationships: if A leads to B and B
    // back to A, the second visit finds A here instead of recursing without end.
    helper.SetSavedPart(content, *part);
    // Makes the new part current while its content is written. `source` was fetched before, so the
    // relation below still starts from the part that leads here.
    const drawing::PartScope scope(helper, *part);
    content.Persist(helper);
  }
  return source.Relate(*part, type, id);
}

}  // namespace

bool Relations::ResolveAttributes(pugi::xml_node root, IKDrawingHelper& helper) {
  bool complete = true;
  ForEachElement(root, [&](pugi::xml_node node) {
    for (const auto attribute : RelationshipAttributes(node)) {
      const auto id = FromUtf8(attribute.value());
      if (id.empty()) continue;
      const auto* relationship = helper.GetCurrentPart()->FindRelationship(id);
      // The loop goes on after a failure, so that the other relationships are still kept. An empty
      // id is no failure.
      if (!relationship || !Resolve(*relationship, helper)) complete = false;
    }
  });
  return complete;
}

bool Relations::Resolve(const Relationship& relationship, IKDrawingHelper& helper) {
  Target target{.type = WStr(relationship.type)};
  // Pictures are tested first, so an external one becomes media with a source path and not a mere
  // text.
  if (LeadsToPicture(relationship)) {
    target.media = helper.GetRelationshipMedia(relationship.id);
  } else if (relationship.external || relationship.target.starts_with(u'#')) {
    target.text = relationship.target;
    target.external = relationship.external;
  } else {
    target.part = Retain(relationship, helper);
  }
  // Nothing is stored for a target that came out empty. Its id is then absent from the issued ids,
  // and Rewrite blanks the attributes that name it.
  if (!target.media && !target.part && target.text.empty()) return false;
  // emplace leaves an existing entry alone, so resolving the same id again, once for the content
  // and once for the whole element, does no harm.
  targets_.emplace(relationship.id, std::move(target));
  return true;
}

void Relations::ResolveKeepingId(const Relationship& relationship, IKDrawingHelper& helper) {
  Target target{.type = WStr(relationship.type),
                .part = Retain(relationship, helper),
                .text = relationship.target,
                .external = relationship.external,
                .keptId = relationship.id};
  // A place in the book is dropped here, since AddLocationRelationship takes no id and could not
  // keep the old one. Pictures are held as parts for the same reason: the media calls in Issue
  // take no id either.
  if (target.part || target.external) targets_.emplace(relationship.id, std::move(target));
}

WStr Relations::Issue(const Target& target, IKWriteDrawingHelper& helper) {
  // The order matters: a target from ResolveKeepingId has its text set even when it has a part,
  // and the part must win.
  if (target.media) {
    return target.media->IsLinked() ? helper.AddExternalImageRelationship(target.media->sourcePath)
                                    : helper.AddImageRelationship(*target.media, target.type);
  }
  if (target.part) {
    return RelatePart(RetainedPart::Of(*target.part), target.type, target.keptId, helper);
  }
  auto& source = *helper.GetCurrentPart();
  return target.external ? source.AddExternalRelationship(target.type, target.text, target.keptId)
                         : source.AddLocationRelationship(target.type, target.text);
}

Relations::Ids Relations::Issue(IKWriteDrawingHelper& helper) const {
  Ids ids;
  // Relates every target, named by markup or not, to the current part. targets_ stays unchanged,
  // so a later save can issue new ids from it.
  for (const auto& [id, target] : targets_) ids[id] = Issue(target, helper);
  return ids;
}

void Relations::Rewrite(pugi::xml_node root, const Ids& ids) {
  ForEachIssued(root, ids, [](pugi::xml_attribute attribute, const char* issued) {
    attribute.set_value(issued);
  });
}

void Relations::Rewrite(pugi::xml_node root, const Ids& ids, TreeEdits& edits) {
  ForEachIssued(root, ids, [&](pugi::xml_attribute attribute, const char* issued) {
    edits.Set(attribute, issued);
  });
}

}  // namespace host
