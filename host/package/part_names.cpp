/*
 * Converts between the targets that relationships hold and full part names, and derives other
 * names from a part's name. FolderOf and FileOf split a name at its last slash, and the resolving
 * and relative forms build on that split. No state is shared, so the functions can be called in
 * any order.
 */
#include "host/package/part_names.h"

#include <QUrl>
#include <algorithm>

#include "platform/qt_text.h"
#include "platform/text.h"

namespace host {
namespace {

constexpr WStrView kRelationshipsFolder = u"_rels";
constexpr WStrView kRelationshipsExtension = u".rels";

/// With its last slash.
WStrView FolderOf(WStrView name) { return name.substr(0, name.rfind(u'/') + 1); }

WStrView FileOf(WStrView name) { return name.substr(FolderOf(name).size()); }

bool IsSafe(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         WStrView(u"/.-_#").find(c) != WStrView::npos;
}

}  // namespace

WStr ResolveTarget(WStrView source, WStrView target) {
  auto path = ReplaceAll(target, u"\\", u"/");
  if (!path.starts_with(u'/')) path.insert(0, FolderOf(source));

  WStr name;
  for (const auto segment : Split(path, u'/')) {
    if (segment == u"..") {
      // The 1 keeps the subtraction from wrapping below zero: "xl/media" becomes "xl", "xl"
      // becomes empty, and an empty name stays empty.
      name.resize(std::max<size_t>(FolderOf(name).size(), 1) - 1);
    } else if (!segment.empty() && segment != u".") {
      name.append(name.empty() ? u"" : u"/").append(segment);
    }
  }
  return name;
}

WStr RelativeTarget(WStrView source, WStrView name) {
  WStr ascent;
  auto folder = FolderOf(source);
  // Climbs one folder a turn and ends at the latest at the empty folder, with which any name
  // starts. From "xl/worksheets/sheet1.bin" to "xl/media/image1.png" it climbs once, giving
  // "../media/image1.png".
  for (; !name.starts_with(folder); folder = FolderOf(folder.substr(0, folder.size() - 1))) {
    ascent += u"../";
  }
  return ascent.append(name.substr(folder.size()));
}

WStr RelationshipsNameOf(WStrView source) {
  return WStr(FolderOf(source))
      .append(kRelationshipsFolder)
      .append(u"/")
      .append(FileOf(source))
      .append(kRelationshipsExtension);
}

bool IsManifestName(WStrView name) {
  return EqualsNoCase(name, kContentTypesName) || EndsWithNoCase(name, kRelationshipsExtension);
}

WStrView ExtensionOf(WStrView name) {
  const auto file = FileOf(name);
  const auto dot = file.rfind(u'.');
  return dot == WStrView::npos ? WStrView() : file.substr(dot + 1);
}

WStr Unescaped(WStrView name) {
  return ToWStr(QUrl::fromPercentEncoding(ToQString(name).toUtf8()));
}

WStr SafePartName(WStrView wish) {
  auto name = ResolveTarget({}, wish);
  std::replace_if(name.begin(), name.end(), std::not_fn(IsSafe), u'_');
  // The ending is changed so that the name cannot pass for a relationships part: "a.rels" becomes
  // "a.relspart".
  if (name.empty() || name.ends_with(u'.') || EndsWithNoCase(name, kRelationshipsExtension)) {
    name += u"part";
  }
  return name;
}

}  // namespace host
