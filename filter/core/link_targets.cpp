/*
 * Translates between package relationships and the paths of other workbooks. Reading takes the
 * folder kind from the relationship type, undoes the escapes and completes a partial target from
 * the opened document's path, while the anchor remembers how the link was written. Writing keeps a
 * relative target that still leads to the same book, and otherwise derives one by comparing the
 * two paths. Escaping and unescaping must stay mirror images, since a link that is read and saved
 * passes through both.
 */
#include "filter/core/link_targets.h"

#include <algorithm>

#include "filter/core/startup_folders.h"
#include "filter/core/windows_path.h"
#include "platform/mapping.h"
#include "platform/text.h"
#include "sdk/book_settings.h"
#include "sdk/package.h"

namespace xlsb {
namespace {

#define SPECIAL_PATH_TYPE(name) \
  u"http://schemas.microsoft.com/office/2006/relationships/xlExternalLinkPath/" name

// Read in both directions, from type to kind on opening and from kind to type on saving, so
// neither side may hold a duplicate.
constexpr auto kRelationshipTypes = MakeMapping<FolderKind, WStrView>({
    {FolderKind::Document,
     u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLinkPath"},
    {FolderKind::PathMissing, SPECIAL_PATH_TYPE("xlPathMissing")},
    {FolderKind::Startup, SPECIAL_PATH_TYPE("xlStartup")},
    {FolderKind::AlternateStartup, SPECIAL_PATH_TYPE("xlAlternateStartup")},
    {FolderKind::Library, SPECIAL_PATH_TYPE("xlLibrary")},
});

#undef SPECIAL_PATH_TYPE

constexpr WStrView kSpaceCode = u"20";
constexpr WStrView kPercentCode = u"25";
constexpr size_t kCodeSize = 2;

/// The first version, and the first build of the one before it, whose root-relative targets begin
/// at the share of a network document and not at its server.
constexpr i64 kShareRootVersion = 6;
constexpr i64 kShareRootBuild = 9302;

enum class Separators { Kept, Slashes };

bool IsHexDigit(char16_t character) {
  return WStrView(u"0123456789abcdefABCDEF").find(character) != WStrView::npos;
}

/// Whether a '%' before `text` begins an escape that is not ours to decode, however often it has
/// been escaped itself. It passes unchanged in both directions.
bool IsForeignEscape(WStrView text) {
  while (text.starts_with(kPercentCode)) text.remove_prefix(kCodeSize);
  // After "%", the text "2541" is stripped to "41", a foreign escape, while "2520" is stripped to
  // "20", which is ours. A code that is cut short or not hexadecimal is not foreign either.
  const auto code = text.substr(0, kCodeSize);
  return code.size() == kCodeSize && code != kSpaceCode && std::ranges::all_of(code, IsHexDigit);
}

// "a b%.xlsx" becomes "a%20b%25.xlsx", and a literal "%20" in a name becomes "%2520", so that
// reading does not take it for a space. "%41" stays as it is.
WStr EscapeTargetPath(WStrView path, Separators separators = Separators::Kept) {
  WStr target;
  for (size_t at = 0; at < path.size(); ++at) {
    const auto character = path[at];
    if (character == u' ') {
      target.append(u"%").append(kSpaceCode);
    } else if (character == u'%' && !IsForeignEscape(path.substr(at + 1))) {
      target.append(u"%").append(kPercentCode);
    } else {
      target += character == u'\\' && separators == Separators::Slashes ? u'/' : character;
    }
  }
  return target;
}

// Decodes one level only: "%2520" gives "%20", because the loop skips the "25" and copies the rest
// as plain characters. A lone "%" stays.
WStr UnescapeTargetPath(WStrView target) {
  WStr path;
  for (size_t at = 0; at < target.size(); ++at) {
    const auto rest = target.substr(at + 1);
    const bool isEscape = target[at] == u'%' && !IsForeignEscape(rest);
    const bool isSpace = isEscape && rest.starts_with(kSpaceCode);
    path += isSpace ? u' ' : target[at];
    if (isSpace || (isEscape && rest.starts_with(kPercentCode))) at += kCodeSize;
  }
  return WithBackslashes(path);
}

bool RootIsShare(const FileVersion& version) {
  // A version or build that is no number counts as 0, and so as one whose targets begin at the
  // server.
  const auto edited = ParseInt(version.lastEdited).value_or(0);
  const auto build = ParseInt(version.build).value_or(0);
  // Version 6 qualifies with any build, version 5 only from build 9302 on, and no version of
  // another application does.
  return version.application == u"xl" &&
         (edited >= kShareRootVersion ||
          (edited == kShareRootVersion - 1 && build >= kShareRootBuild));
}

/// What a target that begins with one separator is relative to.
WStrView RootOf(WStrView document, FolderKind kind, const FileVersion& version) {
  const auto server = ServerOf(document);
  if (server.empty()) return SplitPath(document).drive;
  if (kind != FolderKind::Document || !RootIsShare(version)) return server;
  // Searches past the separator that follows the server, so "\\srv\share\d\a.xlsb" gives
  // "\\srv\share".
  return document.substr(0, document.find(u'\\', server.size() + 1));
}

BookLocation ResolveLinkTargetPath(WStrView target, FolderKind kind, WStrView document,
                                   const FileVersion& version) {
  if (const auto prefix = target.find(kFileUrlPrefix); prefix != WStrView::npos) {
    target.remove_prefix(prefix + kFileUrlPrefix.size());
  }
  // The URL prefix must be gone by now: this call turns slashes into backslashes, after which the
  // prefix would not be found.
  const auto path = UnescapeTargetPath(target);
  BookLocation location{path, {kind}};
  if (IsRelativePath(path)) {
    // A bare file name of a missing path stays bare, since joining it to the document's folder
    // would invent a location.
    if (kind == FolderKind::PathMissing && SplitPath(path).folder.empty()) return location;
    // Keeps the link as it was before the folder is put in front; KeepsRelativeTarget later joins
    // the two again to compare.
    location.anchor.relativePath = path;
    location.path.insert(0, FolderOf(document));
  } else if (path.starts_with(u'\\') && !path.starts_with(kNetworkPrefix)) {
    // "\x\b.xlsx" in a document on drive C: becomes "C:\x\b.xlsx". A path with its own drive or
    // network prefix gets nothing in front.
    location.path.insert(0, RootOf(document, kind, version));
  }
  return location;
}

WStr MakeExternalTargetPath(WStrView documentPath, WStrView bookPath) {
  if (IsUrl(bookPath)) return EscapeTargetPath(bookPath);
  if (IsRelativePath(bookPath)) return EscapeTargetPath(bookPath, Separators::Slashes);

  const auto ownPath = WithBackslashes(documentPath);
  const auto document = SplitPath(ownPath);
  const auto book = SplitPath(bookPath);
  const auto ownServer = ServerOf(ownPath);
  const auto server = ServerOf(bookPath);
  const bool rooted = book.folder.starts_with(u'\\');
  if (!rooted || book.drive != document.drive || server.empty() != ownServer.empty()) {
    return WStr(kFileUrlPrefix) + EscapeTargetPath(bookPath);
  }
  if (book.folder == document.folder) return EscapeTargetPath(book.fileName);
  // Another server cannot be left out of the target, so the whole network path is written, with
  // its backslashes.
  if (server != ownServer) return EscapeTargetPath(bookPath);
  // Cuts off the drive or server that both share: from "C:\a\x.xlsb", the book "C:\b\y z.xlsx"
  // becomes "/b/y%20z.xlsx".
  return EscapeTargetPath(bookPath.substr(book.drive.size() + server.size()), Separators::Slashes);
}

WStr NormalizedLinkPath(WStr path) {
  if (!path.empty() && IsPathSeparator(path.back())) path.pop_back();
  std::erase_if(path, [](char16_t character) { return character < u' '; });
  return path;
}

/// A target that was relative to the document's folder leads to the same book from the save's
/// document only when that lies in the same folder; a save without a path keeps it too.
bool KeepsRelativeTarget(const BookLocation& location, WStrView documentPath) {
  const auto& [folder, relativePath] = location.anchor;
  if (relativePath.empty()) return false;
  // Links of other kinds do not depend on the document's folder, so moving the document leaves
  // them valid.
  if (folder != FolderKind::Document || documentPath.empty()) return true;
  // A link "b\c.xlsx" opened in "C:\a" has the path "C:\a\b\c.xlsx". Saved to "C:\d" it would give
  // "C:\d\b\c.xlsx", which differs, so the relative form is given up.
  return WStr(FolderOf(WithBackslashes(documentPath))) + relativePath == location.path;
}

}  // namespace

BookLocation ResolveExternalBookPathByKind(const Relationship& relationship, WStrView documentPath,
                                           const FileVersion& version) {
  // An unknown relationship type is read as an ordinary document link.
  const auto kind = kRelationshipTypes.Backward(relationship.type).value_or(FolderKind::Document);
  const auto document = WithBackslashes(documentPath);
  if (kind == FolderKind::Document || kind == FolderKind::PathMissing) {
    return ResolveLinkTargetPath(relationship.target, kind, document, version);
  }
  const auto name = UnescapeTargetPath(relationship.target);
  // The anchor keeps the name relative to its special folder, so that a save can write the same
  // kind again.
  return {ResolveExternalBookPath(kind, name, document), {kind, name}};
}

WStr AddExternalLinkPathRelationship(OpenXmlPart& part, const BookLocation& location,
                                     WStrView documentPath) {
  const auto add = [&part](FolderKind kind, const WStr& target) {
    return part.AddExternalRelationship(kRelationshipTypes.Forward(kind).value(), target);
  };
  const auto& [folder, relativePath] = location.anchor;
  if (KeepsRelativeTarget(location, documentPath)) {
    const auto path = NormalizedLinkPath(relativePath);
    return add(folder, EscapeTargetPath(path, Separators::Slashes));
  }
  // The path of a relative link is the folder of the opened file followed by the link.
  const bool dotted = !relativePath.empty() && !IsRelativePath(location.path);
  const auto path = NormalizedLinkPath(dotted ? CollapseDots(location.path) : location.path);
  if (folder == FolderKind::PathMissing) return add(folder, EscapeTargetPath(path));
  // Tried before the general form, so a book in a startup folder is written relative to that
  // folder, with the folder's own length cut from the path.
  if (const auto match = ExternalPathStartupKind(path)) {
    return add(match->kind, EscapeTargetPath(path.substr(match->folderLength)));
  }
  return add(FolderKind::Document, MakeExternalTargetPath(documentPath, path));
}

}  // namespace xlsb
