/*
 * Converts between the bytes of a zip archive and three maps of parts, content types and
 * relationships. FromZip sets the content types and the .rels entries apart and stores the rest as
 * parts; ToZip generates both kinds of XML again and packs everything. In the maps, a target that
 * leads to a part is a full name, and it becomes relative to its source only in the XML.
 */
#include "tests/support/package.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>
#include <zip.h>

#include "platform/scope_exit.h"
#include "platform/text.h"

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kContentTypes = "[Content_Types].xml";

void Require(bool condition, const std::string& otherwise) {
  if (!condition) throw std::runtime_error(otherwise);
}

Bytes Print(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out);
  return BytesOf(out.str());
}

pugi::xml_document Parse(const Bytes& xml) {
  pugi::xml_document document;
  Require(document.load_buffer(xml.data(), xml.size()), "malformed XML");
  return document;
}

// xl/workbook.bin gives xl/_rels/workbook.bin.rels, and the empty path of the package root gives
// _rels/.rels.
std::string LinksNameOf(const fs::path& source) {
  return source.parent_path() / "_rels" / source.filename().concat(".rels");
}

// A target that starts with # is a place within a document, so it is kept as text even when it is
// not external.
bool LeadsToPart(const Link& link) { return !link.external && !link.target.starts_with('#'); }

Bytes PrintLinks(const fs::path& source, const std::vector<Link>& links) {
  pugi::xml_document document;
  auto root = document.append_child("Relationships");
  root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
  for (const auto& link : links) {
    // From xl/worksheets/sheet1.bin, the target xl/drawings/drawing1.xml becomes
    // ../drawings/drawing1.xml.
    const std::string relative = fs::path(link.target).lexically_proximate(source.parent_path());
    auto node = root.append_child("Relationship");
    node.append_attribute("Id") = link.id.c_str();
    node.append_attribute("Type") = link.type.c_str();
    node.append_attribute("Target") = (LeadsToPart(link) ? relative : link.target).c_str();
    if (link.external) node.append_attribute("TargetMode") = "External";
  }
  return Print(document);
}

std::vector<Link> ParseLinks(const fs::path& source, const Bytes& xml) {
  std::vector<Link> links;
  const auto document = Parse(xml);
  for (const auto node : document.document_element()) {
    auto& link = links.emplace_back(
        Link{node.attribute("Id").value(), node.attribute("Type").value(),
             node.attribute("Target").value(), !node.attribute("TargetMode").empty()});
    if (LeadsToPart(link)) {
      // Undoes the relative form of PrintLinks. An absolute target such as /xl/a.bin replaces the
      // source's folder when joined, and relative_path then drops its leading slash.
      link.target = (source.parent_path() / link.target).lexically_normal().relative_path();
    }
  }
  return links;
}

// An Override for the exact name wins over a Default for the extension, which is listed without
// its dot. With neither, the null node gives an empty string.
std::string ContentTypeOf(const fs::path& name, pugi::xml_node types) {
  auto node = types.find_child_by_attribute("PartName", ("/" / name).c_str());
  const std::string extension = name.extension();
  if (!node && !extension.empty()) node = types.find_child_by_attribute("Extension", &extension[1]);
  return node.attribute("ContentType").value();
}

}  // namespace

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::string Repeated(std::string_view text, size_t times) {
  std::string all;
  while (times-- > 0) all += text;
  return all;
}

ZipEntries Unzip(ByteView zip) {
  auto* source = zip_source_buffer_create(zip.data(), zip.size(), 0, nullptr);
  auto* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
  // An opened archive owns its source and frees it when discarded; after a failed opening the
  // source is still ours. The guard stands before Require so that its throw frees the source too.
  const ScopeExit close([&] { archive ? zip_discard(archive) : zip_source_free(source); });
  Require(archive, "no archive");

  ZipEntries entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t status;
    zip_stat_index(archive, i, 0, &status);
    auto& content = entries[status.name] = Bytes(status.size);
    auto* file = zip_fopen_index(archive, i, 0);
    // libzip compares the checksum when it reaches the end of the data, so one more byte is asked
    // for: 0 means a sound end, 1 means more data than the directory states, and -1 an error.
    u8 excess = 0;
    const bool whole = zip_fread(file, content.data(), content.size()) == std::ssize(content) &&
                       zip_fread(file, &excess, 1) == 0;
    zip_fclose(file);
    Require(whole, std::string("damaged entry ") + status.name);
  }
  return entries;
}

Bytes WithWrongChecksum(Bytes zip, std::string_view entry) {
  // The checksum in the directory, where the entry's name is followed by the next signature.
  constexpr size_t kChecksumBeforeName = 30;
  // In a directory entry the checksum is at byte 16 and the name at byte 46, hence 30. The match
  // needs an entry with no extra field or comment behind its name. Flipping one bit here leaves
  // the data itself intact.
  zip[AsChars(zip).rfind(std::string(entry) + "PK") - kChecksumBeforeName] ^= 1;
  return zip;
}

Bytes Zip(const ZipEntries& entries, Packing packing) {
  const auto method = packing == Packing::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
  auto* target = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  // zip_close gives up the archive's reference to the target; this extra one keeps the written
  // bytes readable.
  zip_source_keep(target);
  const ScopeExit release([&] { zip_source_free(target); });
  auto* archive = zip_open_from_source(target, ZIP_TRUNCATE, nullptr);
  for (const auto& [name, content] : entries) {
    // The content is not copied. libzip reads it in zip_close, so `entries` must stay alive until
    // then.
    auto* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const auto index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    zip_set_file_compression(archive, index, method, 6);
  }
  Require(zip_close(archive) == 0, "archive not written");

  zip_stat_t status;
  zip_source_stat(target, &status);
  Bytes zip(status.size);
  zip_source_open(target);
  zip_source_read(target, zip.data(), zip.size());
  zip_source_close(target);
  return zip;
}

Package Package::FromZip(ByteView zip) {
  auto entries = Unzip(zip);
  const auto types = Parse(entries.at(kContentTypes));
  entries.erase(kContentTypes);

  Package package;
  for (auto& [name, content] : entries) {
    if (const fs::path path = name; name.ends_with(".rels")) {
      // xl/_rels/workbook.bin.rels has the stem workbook.bin, which leads to xl/workbook.bin. The
      // stem of .rels is .rels itself, so the root needs its own case.
      const auto file = name == "_rels/.rels" ? fs::path() : path.stem();
      const auto source = path.parent_path().parent_path() / file;
      package.links[source] = ParseLinks(source, content);
    } else {
      package.contentTypes[name] = ContentTypeOf(path, types.document_element());
      package.parts[name] = std::move(content);
    }
  }
  return package;
}

Bytes Package::ToZip() const {
  pugi::xml_document types;
  auto root = types.append_child("Types");
  root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/content-types";
  // Each name gets an Override, so Defaults read by FromZip are not written again. The names come
  // from `contentTypes`: a part taken out of the package must leave that map too.
  for (const auto& [name, type] : contentTypes) {
    auto node = root.append_child("Override");
    node.append_attribute("PartName") = ("/" + name).c_str();
    node.append_attribute("ContentType") = type.c_str();
  }

  auto entries = parts;
  entries[kContentTypes] = Print(types);
  for (const auto& [source, list] : links) entries[LinksNameOf(source)] = PrintLinks(source, list);
  return Zip(entries);
}

WStr Package::Add(const std::string& source, const PartType& type, Bytes content) {
  const auto name = ToUtf8(type.name);
  parts[name] = std::move(content);
  contentTypes[name] = ToUtf8(type.contentType);
  return Relate(source, {.type = ToUtf8(type.relationshipType), .target = name});
}

WStr Package::Add(const std::string& source, PartKind kind, const std::string& name,
                  Bytes content) {
  auto type = PartTypeOf(kind);
  type.name = FromUtf8(name);
  return Add(source, type, std::move(content));
}

WStr Package::Add(const std::string& source, PartKind kind, const std::string& name,
                  const Records& records) {
  return Add(source, kind, name, Serialize(records));
}

WStr Package::Add(const std::string& source, PartKind kind, const std::string& name,
                  std::string_view xml) {
  return Add(source, kind, name, BytesOf(xml));
}

WStr Package::Relate(const std::string& source, Link link) {
  auto& list = links[source];
  if (link.id.empty()) link.id = "rId" + std::to_string(list.size() + 1);
  return FromUtf8(list.emplace_back(std::move(link)).id);
}

std::vector<std::string> Package::Related(const std::string& source, PartKind kind) const {
  std::vector<std::string> names;
  // A source without relationships is an ordinary empty result here, where `at` would throw.
  if (!links.contains(source)) return names;
  for (const auto& link : links.at(source)) {
    if (FromUtf8(link.type) == PartTypeOf(kind).relationshipType) names.push_back(link.target);
  }
  return names;
}

// The first link with the id wins. A source without relationships throws std::out_of_range from
// `at`, an unknown id std::runtime_error.
Link Package::LinkOf(const std::string& source, WStrView id) const {
  for (const auto& link : links.at(source)) {
    if (FromUtf8(link.id) == id) return link;
  }
  throw std::runtime_error("no relationship " + ToUtf8(id));
}

}  // namespace test
