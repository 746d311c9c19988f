#pragma once

#include <map>

#include <pugixml.hpp>

#include "sdk/drawing_helpers.h"

struct Relationship;

namespace host {
class TreeEdits;
}

namespace host {

/// What the relationship ids in some retained markup stood for. Reading resolves them in the
/// helper's current part; writing relates the same things to that of the other helper.
class Relations {
 public:
  /// From the id that was read to the one that was issued.
  using Ids = std::map<WStr, WStr>;

  /// Every relationship attribute below `root`. False when one leads to nothing that can be kept.
  bool ResolveAttributes(pugi::xml_node root, drawing::IKDrawingHelper& helper);

  /// One relationship, whether or not any markup names it.
  bool Resolve(const Relationship& relationship, drawing::IKDrawingHelper& helper);

  /// The same for content whose ids cannot be rewritten, so that they must stay as they are.
  void ResolveKeepingId(const Relationship& relationship, drawing::IKDrawingHelper& helper);

  Ids Issue(drawing::IKWriteDrawingHelper& helper) const;

  /// Gives every relationship attribute below `root` its new id.
  static void Rewrite(pugi::xml_node root, const Ids& ids);
  /// The same in a tree that is kept, until `edits` undoes it.
  static void Rewrite(pugi::xml_node root, const Ids& ids, TreeEdits& edits);

 private:
  /// A media item, a part, or else a text that is external or a place in the book.
  struct Target {
    WStr type;
    const Media* media = nullptr;
    std::shared_ptr<drawing::IRetainedPart> part;
    WStr text;
    bool external = false;
    WStr keptId;
  };

  static WStr Issue(const Target& target, drawing::IKWriteDrawingHelper& helper);

  std::map<WStr, Target> targets_;
};

}  // namespace host
