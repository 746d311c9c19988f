// Which shapes are saved in a sheet's VML part.
#pragma once

#include "platform/guid.h"

namespace drawing {
class AbstractShape;
}

namespace xlsb {

/// False for the script, HTML, moniker and plug-in classes whose objects are never saved.
bool IsClassNotBlocked(const GUID& classId);

/// A control, an object, a comment, a camera picture or a scripted shape.
bool IsLegacyShape(const drawing::AbstractShape& shape);

/// Such a shape, unless it is of a sort that is not saved.
bool IsLegacyExportShape(const drawing::AbstractShape& shape, bool skipCamera);

/// A scripted shape, or a plain one that came from VML alone: a drawing holds no frame for it.
bool HasNoTwin(const drawing::AbstractShape& shape);

}  // namespace xlsb
