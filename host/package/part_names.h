// Part names have forward slashes and no leading one. The root of the package has the empty name.
#pragma once

#include "platform/types.h"

namespace host {

inline constexpr WStrView kContentTypesName = u"[Content_Types].xml";

/// The part that a relationship of `source` names. It cannot lead out of the package.
WStr ResolveTarget(WStrView source, WStrView target);

/// The inverse of ResolveTarget.
WStr RelativeTarget(WStrView source, WStrView name);

WStr RelationshipsNameOf(WStrView source);

/// The content types or a part of relationships, which are the package's and no part's.
bool IsManifestName(WStrView name);

/// Without the dot.
WStrView ExtensionOf(WStrView name);

/// With escapes such as "%20" decoded.
WStr Unescaped(WStrView name);

/// A name that is safe to give to a new part, whatever `wish` holds. '#' is kept.
WStr SafePartName(WStrView wish);

}  // namespace host
