// Writing a VML part. The host turns a shape into its VML form, calls on the filter's client for
// all that only a spreadsheet knows, and writes the forms that the filter hands back.
#pragma once

#include <optional>
#include <set>

#include "sdk/host_api.h"
#include "sdk/vml_shape.h"

class OpenXmlPart;
struct Media;

namespace drawing {
class AbstractShape;
class ShapeTree;
}  // namespace drawing

class IKDgDomClientIntepret : public Interface {
 public:
  /// The top byte of a colour that is an index into the palette. With 0 or 0xFF there, the rest of
  /// a colour is 0xRRGGBB.
  static constexpr u32 kPaletteColor = 0x08000000;

  /// The host calls these four for each shape, in this order.
  virtual void FillShapeId(const drawing::AbstractShape& shape, vml::KVmlShape& target) = 0;
  virtual void FillClientAnchor(const drawing::AbstractShape& shape, vml::KVmlShape& target) = 0;
  virtual void FillObjectType(const drawing::AbstractShape& shape, vml::KVmlShape& target) = 0;
  virtual void FillHyperlink(const drawing::AbstractShape& shape, vml::KVmlShape& target) = 0;

  /// None for a colour of another kind.
  virtual std::optional<vml::KVmlColor> ConvertColor(u32 color) const = 0;

  /// The id of a relationship from the VML part; empty when the picture cannot be saved.
  virtual WStr GetImageRelId(const Media& picture) = 0;
};

namespace vml {

/// The shapes of a part, in their order.
class ILegacyDgCallback : public Interface {
 public:
  /// None after the last.
  virtual std::optional<KVmlShape> Pop() = 0;

  /// The blocks of the numbers of all the shapes to come and of the members of their groups, each
  /// a number over IShapeIds::kBlockSize. None when only the shapes tell them, which are then all
  /// taken before the part is written: a part of many shapes had better know them.
  virtual std::optional<std::set<u32>> IdBlocks() const { return std::nullopt; }
};

HOST_API KVmlShape ExportShape(const drawing::AbstractShape& shape, IKDgDomClientIntepret& client);

/// Exports each shape of `layer` only when it is asked for, so the client must outlive the result.
HOST_API std::unique_ptr<ILegacyDgCallback> CreateLegacyDgDomExporter(
    const drawing::ShapeTree& layer, IKDgDomClientIntepret& client);

/// Writes and finishes an added part. A definition of a shape type needs no more than its number.
HOST_API void Persist(OpenXmlPart& part, ILegacyDgCallback& shapes);

}  // namespace vml
