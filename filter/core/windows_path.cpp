/*
 * Takes Windows paths apart and rewrites them purely as text. SplitPath and ServerOf return views
 * into the caller's string, which has to outlive them, while WithBackslashes and CollapseDots
 * build new strings. CollapseDots splits at backslashes only, so a path with slashes has to go
 * through WithBackslashes first.
 */
#include "filter/core/windows_path.h"

#include <algorithm>

#include "platform/text.h"

namespace xlsb {
namespace {

constexpr size_t kDriveSize = 2;

bool IsLetter(char16_t character) {
  return (character >= u'A' && character <= u'Z') || (character >= u'a' && character <= u'z');
}

}  // namespace

PathParts SplitPath(WStrView path) {
  const bool hasDrive = path.size() >= kDriveSize && IsLetter(path[0]) && path[1] == u':';
  const auto drive = path.substr(0, hasDrive ? kDriveSize : 0);
  path.remove_prefix(drive.size());
  // Without a separator, npos + 1 wraps to 0: the folder is empty and the whole rest is the file
  // name.
  const size_t folderSize = path.find_last_of(kPathSeparators) + 1;
  return {drive, path.substr(0, folderSize), path.substr(folderSize)};
}

WStrView ServerOf(WStrView path) {
  if (!path.starts_with(kNetworkPrefix) || path == kNetworkPrefix) return {};
  return path.substr(0, path.find_first_of(kPathSeparators, kNetworkPrefix.size()));
}

bool IsUrl(WStrView path) {
  const auto schemeSize = path.find(u"://");
  // A single letter is a drive.
  return schemeSize != WStrView::npos && schemeSize > 1 &&
         std::ranges::all_of(path.substr(0, schemeSize), IsLetter);
}

bool IsRelativePath(WStrView path) {
  return !path.empty() && !IsPathSeparator(path.front()) && path.find(u':') == WStrView::npos;
}

WStr WithBackslashes(WStrView path) {
  return IsUrl(path) ? WStr(path) : ReplaceAll(path, u"/", u"\\");
}

WStr CollapseDots(WStrView path) {
  const auto server = ServerOf(path);
  const auto root = server.empty() ? SplitPath(path).drive : server;
  // C:\a\..\b has the root C: and the segments "", a, .. and b. The first always stays in kept, so
  // a surplus ".." cannot remove it, and the result is C:\b.
  const auto segments = Split(path.substr(root.size()), u'\\');

  // The first is empty for a path that begins at the root.
  std::vector<WStrView> kept{segments.front()};
  for (const auto segment : std::span(segments).subspan(1)) {
    if (segment == u"..") {
      if (kept.size() > 1) kept.pop_back();
    } else if (segment != u".") {
      kept.push_back(segment);
    }
  }
  WStr collapsed(root);
  for (const auto segment : kept) collapsed.append(segment).push_back(u'\\');
  // The loop ends each segment with a backslash. As kept is not empty, there is one too many to
  // remove here.
  collapsed.pop_back();
  return collapsed;
}

}  // namespace xlsb
