// A package as a plain value, built and taken apart without the host's package model.
#pragma once

#include <map>

#include "sdk/package.h"
#include "tests/support/records.h"

namespace test {

struct Link {
  std::string id;
  std::string type;

  /// The full name of a part, or the text of an external target.
  std::string target;
  bool external = false;
};

/// Part names have no leading slash; the root of the package is "".
class Package {
 public:
  /// Throws when the bytes are no sound archive.
  static Package FromZip(ByteView zip);
  Bytes ToZip() const;

  /// Adds a part with its content type and its relationship from `source`, and returns the id:
  /// "rId1" for the first of that source, and so on.
  WStr Add(const std::string& source, PartKind kind, const std::string& name, Bytes content);
  WStr Add(const std::string& source, PartKind kind, const std::string& name,
           const Records& records);
  WStr Add(const std::string& source, PartKind kind, const std::string& name, std::string_view xml);
  WStr Add(const std::string& source, const PartType& type, Bytes content);

  /// A further relationship; an empty id is filled in.
  WStr Relate(const std::string& source, Link link);

  /// Gives a part other content.
  void Set(const std::string& name, const Records& records) { parts[name] = Serialize(records); }

  // Each of these throws for a part that is not there.
  Records RecordsOf(const std::string& name) const { return ParseRecords(parts.at(name)); }
  std::string TextOf(const std::string& name) const { return std::string(AsChars(parts.at(name))); }

  /// The names of the parts of that kind that `source` relates.
  std::vector<std::string> Related(const std::string& source, PartKind kind) const;

  /// Throws when there is none.
  Link LinkOf(const std::string& source, WStrView id) const;

  std::map<std::string, Bytes> parts;
  std::map<std::string, std::string> contentTypes;
  std::map<std::string, std::vector<Link>> links;
};

/// The entries of an archive, as they are.
using ZipEntries = std::map<std::string, Bytes>;

enum class Packing { Deflated, Stored };

ZipEntries Unzip(ByteView zip);
Bytes Zip(const ZipEntries& entries, Packing packing = Packing::Deflated);

Bytes WithWrongChecksum(Bytes zip, std::string_view entry);

Bytes BytesOf(std::string_view text);
std::string Repeated(std::string_view text, size_t times);

}  // namespace test
