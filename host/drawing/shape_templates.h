// The markup of a shape that no drawing part has described.
#pragma once

#include <string_view>

#include "sdk/shape.h"

namespace host {

std::string_view TemplateOf(drawing::ShapeKind kind);

/// What a slicer's frame stands in, with an empty choice and an empty fallback.
extern const std::string_view kSlicerAlternatives;

}  // namespace host
