/*
 * Turns the path of a linked workbook into a string of control characters and names, and back.
 * Encoding leaves out the folder or drive that the path shares with the document; decoding
 * collects a path code by code and fills in the left-out part from the document's path. A relative
 * result therefore only leads back to the same workbook when both directions get the same document
 * path.
 */
#include "filter/core/virtual_path.h"

#include "filter/core/startup_folders.h"
#include "filter/core/windows_path.h"
#include "platform/mapping.h"
#include "platform/text.h"

namespace xlsb {
namespace {

constexpr char16_t kEncoded = 1;
constexpr char16_t kNetworkVolume = u'@';

// kVolume has the same value as the mark kEncoded. Only the position tells them apart: the mark is
// cut off before the decoder sees the codes.
enum Code : char16_t {
  kVolume = 1,
  kSameVolume = 2,
  kDown = 3,
  kUp = 4,
  kLongVolume = 5,
  kStartup = 6,
  kAlternateStartup = 7,
  kLibrary = 8,
};

constexpr auto kSpecialFolders = MakeMapping<char16_t, FolderKind>({
    {kStartup, FolderKind::Startup},
    {kAlternateStartup, FolderKind::AlternateStartup},
    {kLibrary, FolderKind::Library},
});

constexpr size_t kLongestPath = 520;
constexpr size_t kLongestUrl = 260;

/// From the document's folder for a book in or below it, from the root for another of its drive.
WStrView MakeRelativeBookPath(WStrView documentPath, WStrView path) {
  // For the document C:\a\b.xlsb, C:\a\c\d.xlsx becomes c\d.xlsx and C:\x\d.xlsx becomes
  // \x\d.xlsx, while a path on D: stays whole.
  const auto document = SplitPath(documentPath);
  const auto book = SplitPath(path);
  if (document.folder.empty() || !EqualsNoCase(document.drive, book.drive) ||
      !EqualsNoCase(ServerOf(documentPath), ServerOf(path))) {
    return path;
  }
  path.remove_prefix(book.drive.size());
  return StartsWithNoCase(path, document.folder) ? path.substr(document.folder.size()) : path;
}

WStr NormalizeExternalBookPath(WStrView path) {
  auto [drive, folder, fileName] = SplitPath(path);
  WStr encoded;
  if (!drive.empty()) {
    encoded = {kVolume, drive.front()};
  } else if (folder.starts_with(kNetworkPrefix)) {
    encoded = {kVolume, kNetworkVolume};
    folder.remove_prefix(1);
  } else if (folder.starts_with(u'\\')) {
    encoded = {kSameVolume};
  }
  if (folder.starts_with(u'\\')) folder.remove_prefix(1);

  auto segments = Split(folder, u'\\');
  // A folder ends with its separator, so the last piece is empty and would add a kDown too many.
  segments.pop_back();
  for (const auto segment : segments) {
    encoded += segment == u".." ? WStr{kUp} : WStr(segment) + WStr{kDown};
  }
  return encoded.append(fileName).substr(0, kLongestPath);
}

/// Decodes what follows the mark of an encoded path.
class KVirtualPathDecoder {
 public:
  KVirtualPathDecoder(WStrView codes, WStrView documentPath)
      : rest_(codes), document_(WithBackslashes(documentPath)) {}

  WStr Decode() {
    while (!rest_.empty()) Apply(Take().front());
    if (folder_ != FolderKind::Document) return ResolveExternalBookPath(folder_, path_, document_);
    // A path with a volume is complete, and so is a long-form URL, since its colon makes it not
    // relative. The rest is put behind the document's folder: c\d.xlsx for C:\a\b.xlsb gives
    // C:\a\c\d.xlsx.
    if (!IsRelativePath(path_) || hasVolume_) return wentUp_ ? CollapseDots(path_) : path_;
    return CollapseDots(WStr(FolderOf(document_)) + WithBackslashes(path_));
  }

 private:
  /// The next character; empty at the end.
  WStrView Take() {
    // At the end this takes an empty view and removes nothing, so a code that lacks its operand
    // does no harm to the loop in Decode.
    const auto next = rest_.substr(0, 1);
    rest_.remove_prefix(next.size());
    return next;
  }

  void Apply(char16_t code) {
    switch (code) {
      case kVolume: return ApplyVolume(Take());
      case kSameVolume: return ApplySameVolume();
      case kDown: path_ += u'\\'; return;
      case kUp: return ApplyUp();
      case kLongVolume:
        // The length is skipped and not checked. All that remains goes into the path, and emptying
        // rest_ ends the loop.
        Take();
        path_ += std::exchange(rest_, {});
        return;
      case kStartup:
      case kAlternateStartup:
      case kLibrary: folder_ = kSpecialFolders.Forward(code).value(); return;
      default: path_ += code;
    }
  }

  void ApplyVolume(WStrView letter) {
    if (letter.empty()) return;
    path_ += letter.front() == kNetworkVolume ? WStr(kNetworkPrefix) : WStr(letter) + u":\\";
    hasVolume_ = true;
  }

  void ApplySameVolume() {
    // The code itself is already taken, so an empty rest means that it stood last: the link is to
    // the document itself.
    path_ = rest_.empty() ? document_ : path_ + WStr(SplitPath(document_).drive) + u'\\';
    hasVolume_ = true;
  }

  void ApplyUp() {
    path_ += path_.empty() || path_.ends_with(u'\\') ? u"..\\" : u"\\..\\";
    wentUp_ = true;
  }

  WStrView rest_;
  WStr document_;
  WStr path_;
  FolderKind folder_ = FolderKind::Document;
  bool hasVolume_ = false;
  bool wentUp_ = false;
};

}  // namespace

WStr EncodeVirtualPath(WStrView path, WStrView documentPath) {
  if (path.empty()) return {};
  if (!SplitPath(path).drive.empty() || IsPathSeparator(path.front())) {
    const auto ownPath = WithBackslashes(documentPath);
    const auto bookPath = WithBackslashes(path);
    return kEncoded + NormalizeExternalBookPath(MakeRelativeBookPath(ownPath, bookPath));
  }
  // A text with neither a drive nor a leading separator, such as a URL, is kept as it is behind
  // its length. The cut comes first, so the length is at most 260 and fits one character.
  const auto url = path.substr(0, kLongestUrl);
  return WStr{kEncoded, kLongVolume, static_cast<char16_t>(url.size())}.append(url);
}

DecodedFilePath DecodeEncodedFilePath(WStrView encoded, WStrView documentPath) {
  if (encoded.starts_with(kEncoded)) {
    return {KVirtualPathDecoder(encoded.substr(1), documentPath).Decode()};
  }
  // The text App, kDown, Topic gives the path Topic and the prefix App.
  const auto topic = encoded.find(kDown);
  if (topic == WStrView::npos || encoded.starts_with(kSameVolume)) return {WStr(encoded)};
  return {WStr(encoded.substr(topic + 1)), WStr(encoded.substr(0, topic))};
}

}  // namespace xlsb
