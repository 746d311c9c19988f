// Reading a VML part. The host parses it and offers each shape to the filter's adaptor, which makes
// or finds the host's shape; the host then keeps what is left of the markup with that shape.
#pragma once

#include "sdk/host_api.h"
#include "sdk/vml_shape.h"

class OpenXmlPart;
struct Media;

namespace drawing {
class AbstractShape;
}

class IKDgDomAdaptor : public Interface {
 public:
  /// The blocks of shape ids that the part says are its own.
  virtual void ReserveIdBlocks(std::span<const u32> blocks) = 0;

  /// Remembers a definition of a shape type by its id. The first of an id holds.
  virtual void RegisterShape(std::shared_ptr<const vml::KVmlShape> shape) = 0;

  /// By its id, with or without a '#'; null when there is none.
  virtual std::shared_ptr<const vml::KVmlShape> FindShape(WStrView reference) const = 0;

  /// The host's shape, or null when `source` is not imported. The style of a member of the group
  /// `parent` gives its place on the sheet, not in the group.
  virtual drawing::AbstractShape* AcceptShape(vml::KVmlShape& source,
                                              drawing::AbstractShape* parent) = 0;

  /// The picture that a relationship of the part leads to; null when there is none.
  virtual Media* GetImage(WStrView relationshipId) = 0;

  /// The host has given an accepted shape its name, its pictures and its markup.
  virtual void OnShapeCreated(drawing::AbstractShape& shape) = 0;
};

namespace vml {

/// Throws kDamagedPart for markup that is beyond repair, and whatever the adaptor throws.
HOST_API void GetShapes(OpenXmlPart& part, IKDgDomAdaptor& adaptor);

}  // namespace vml
