// The special folders that a link can name in place of a path: those of the host, and those of the
// versions of Office that are installed.
#pragma once

#include "sdk/external_books.h"

namespace xlsb {

/// The path of a file of a special folder: the first candidate that exists, else the host's own.
/// For another kind it is the name as it is.
WStr ResolveExternalBookPath(FolderKind kind, WStrView name, WStrView documentPath);

struct StartupMatch {
  FolderKind kind;
  size_t folderLength;
};

/// The special folder that holds `path`; none for an ordinary path.
std::optional<StartupMatch> ExternalPathStartupKind(WStrView path);

}  // namespace xlsb
