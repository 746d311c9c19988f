// Between the path of another workbook and the relationship that leads to it.
#pragma once

#include "sdk/external_books.h"

struct FileVersion;
class OpenXmlPart;
struct Relationship;

namespace xlsb {

inline constexpr WStrView kFileUrlPrefix = u"file:///";

struct BookLocation {
  WStr path;
  LinkAnchor anchor{};
};

/// Where the relationship of a file at `documentPath`, written by `version`, leads.
BookLocation ResolveExternalBookPathByKind(const Relationship& relationship, WStrView documentPath,
                                           const FileVersion& version);

/// Gives `part` the relationship to another workbook, and returns its id.
WStr AddExternalLinkPathRelationship(OpenXmlPart& part, const BookLocation& location,
                                     WStrView documentPath);

}  // namespace xlsb
