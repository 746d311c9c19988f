// Paths of linked workbooks are texts in Windows syntax on every system. Nothing here looks at a
// disk.
#pragma once

#include "platform/types.h"

namespace xlsb {

inline constexpr WStrView kPathSeparators = u"\\/";
inline constexpr WStrView kNetworkPrefix = u"\\\\";

constexpr bool IsPathSeparator(char16_t character) {
  return kPathSeparators.find(character) != WStrView::npos;
}

/// Views of the path that was split.
struct PathParts {
  /// "C:"; empty for a network path and for one that begins at a root without a letter.
  WStrView drive;
  /// With its last separator.
  WStrView folder;
  WStrView fileName;
};

PathParts SplitPath(WStrView path);

/// All but the file's name.
inline WStrView FolderOf(WStrView path) {
  return path.substr(0, path.size() - SplitPath(path).fileName.size());
}

/// "\\server" of a network path; empty for any other.
WStrView ServerOf(WStrView path);

/// It begins with a scheme and "://".
bool IsUrl(WStrView path);

/// It has no colon and does not begin with a separator.
bool IsRelativePath(WStrView path);

/// A URL keeps its slashes.
WStr WithBackslashes(WStrView path);

/// Without "." and ".." folders; a ".." at the root is dropped.
WStr CollapseDots(WStrView path);

}  // namespace xlsb
