// Parts that hang off a drawing and that the host keeps whole, with all that they lead to.
#pragma once

#include <array>
#include <memory>

#include "sdk/host_api.h"

class OpenXmlPart;

namespace drawing {

class IKDrawingHelper;
class IKWriteDrawingHelper;

class IRetainedPart : public Interface {
 public:
  /// Writes the content into the helper's current part, which is new, adds the parts that it leads
  /// to, and finishes it.
  virtual void Persist(IKWriteDrawingHelper& helper) const = 0;
};

/// Null when the helper cannot enter the part, and for a part of the workbook's own.
HOST_API std::shared_ptr<IRetainedPart> ReadRetainedPart(OpenXmlPart& part,
                                                         IKDrawingHelper& helper);

struct SmartArt {
  /// The last is the diagram as it was laid out, which a file may lack.
  enum Part { Data, Layout, QuickStyle, Colors, Drawing, PartCount };

  std::array<std::shared_ptr<IRetainedPart>, PartCount> parts;
};

}  // namespace drawing
