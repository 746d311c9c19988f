// What the host's readers and writers of drawings ask of the filter: the parts in hand, the media
// that they lead to, and the shapes that need a VML form.
#pragma once

#include "sdk/media.h"
#include "sdk/retained_part.h"

class ISheet;

namespace drawing {

class AbstractShape;
class DrawingReadCallback;
class DrawingWriteCallback;

/// The parts being read or written. Relationships are those of the part on top.
class IPartStack : public Interface {
 public:
  virtual void PushPart(OpenXmlPart& part) = 0;

  /// Nothing happens when there is none.
  virtual void PopPart() = 0;

  /// Null when there is none.
  virtual OpenXmlPart* GetCurrentPart() const = 0;
};

/// Makes a part the current one for a scope.
class [[nodiscard]] PartScope {
 public:
  PartScope(IPartStack& stack, OpenXmlPart& part) : stack_(stack) { stack_.PushPart(part); }
  PartScope(const PartScope&) = delete;
  PartScope& operator=(const PartScope&) = delete;
  ~PartScope() { stack_.PopPart(); }

 private:
  IPartStack& stack_;
};

class IKDrawingHelper : public IPartStack {
 public:
  /// Only while a drawing is read.
  virtual DrawingReadCallback& GetDrawingCallback() const = 0;

  /// The item that a relationship leads to, the same for the same target throughout an open. Null
  /// when there is no such relationship or its part is missing.
  virtual Media* GetRelationshipMedia(WStrView id) = 0;

  /// Whether a shape that was just read is to be dropped.
  virtual bool IsShapeFiltered(const AbstractShape& shape) const = 0;

  /// False for a part that is already being read, and for any when parts nest too deeply.
  virtual bool CanEnter(const OpenXmlPart& part) const = 0;

  /// Where the host notes what it made of a part, so that it reads it once however many others
  /// lead to it. Null before that.
  virtual std::shared_ptr<IRetainedPart>& RetainedPartOf(const OpenXmlPart& part) = 0;
};

/// An id is empty when there is nothing to relate.
struct PictureRelationships {
  WStr embedId;
  WStr linkId;
};

using SmartArtIds = std::array<WStr, SmartArt::PartCount>;

/// An operation that adds a relationship adds it to the current part and returns its id.
class IKWriteDrawingHelper : public IPartStack {
 public:
  /// Only while a drawing is written.
  virtual DrawingWriteCallback& GetDrawingCallback() const = 0;

  /// An item has one part in the package, whose content is written at the end of the save.
  virtual PictureRelationships AddPictureRelationships(const Media& media) = 0;
  virtual WStr AddImageRelationship(const Media& media, WStrView type = {}) = 0;
  virtual WStr AddExternalImageRelationship(WStrView target) = 0;

  /// These parts are written after the drawing.
  virtual SmartArtIds AddSmartArtParts(const SmartArt& graphic) = 0;
  virtual WStr AddInkPart(const IRetainedPart& ink) = 0;
  virtual WStr AddXovControlPart(const IRetainedPart& control) = 0;

  /// Where a retained part went, so that it is written once. Null before it is set.
  virtual OpenXmlPart* GetSavedPart(const IRetainedPart& content) const = 0;
  virtual void SetSavedPart(const IRetainedPart& content, OpenXmlPart& part) = 0;

  /// Whether the VML part is what describes the shape.
  virtual bool IsLegacyShape(const AbstractShape& shape) const = 0;

  /// Whether it gets that VML form. With `skipCamera`, being a camera picture does not count.
  virtual bool IsLegacyExportShape(const AbstractShape& shape, bool skipCamera) const = 0;

  /// Gives a shape its VML number and queues it for the sheet's VML part.
  virtual void RegisterLegacyShape(AbstractShape& shape) = 0;
};

}  // namespace drawing
