#pragma once

#include <optional>

#include "host/drawing/relations.h"
#include "sdk/package.h"

namespace host {

/// A part's bytes, its type, and all that it leads to.
class RetainedPart final : public drawing::IRetainedPart {
 public:
  /// Reads the helper's current part.
  explicit RetainedPart(drawing::IKDrawingHelper& helper);

  /// Every retained part of this host is of this class.
  static RetainedPart& Of(IRetainedPart& part) { return static_cast<RetainedPart&>(part); }

  /// Without a relationship type, which belongs to whatever leads here.
  const PartType& Type() const { return type_; }
  bool Is(PartKind kind) const { return type_.contentType == PartTypeOf(kind).contentType; }

  /// The root of the content as XML, which is then what is saved. Null when it is malformed.
  pugi::xml_node Root();

  /// Markup that does not parse, which is not to be saved.
  bool IsDamaged() const { return damaged_; }

  void Persist(drawing::IKWriteDrawingHelper& helper) const override;

 private:
  PartType type_;
  Bytes bytes_;
  bool parsed_ = false;
  bool damaged_ = false;
  std::optional<pugi::xml_document> tree_;
  Relations relations_;
};

}  // namespace host
