#include "fuzz/support/part_mutator.h"

#include <algorithm>
#include <filesystem>
#include <list>
#include <sstream>

#include "fuzz/support/record_mutations.h"
#include "fuzz/support/xml_mutations.h"
#include "platform/byte_cursor.h"
#include "platform/result.h"
#include "tests/support/package.h"

namespace fuzz {
namespace {

constexpr size_t kMostChanges = 4;
constexpr size_t kChangesPerBrokenFrame = 20;
constexpr size_t kChangesPerBrokenText = 10;
constexpr size_t kChangesPerSharedPart = 10;

// What a tree cannot hold, and a parser lets pass: bytes that are no UTF-8, a '<' in a value,
// references to characters that XML has not and to entities that nothing declares, and, put at the
// start of a value, an attribute given twice, a prefix that nothing declares, names that are no
// names of XML and the prefixes of XML bound anew.
constexpr std::string_view kBrokenText[] = {
    "\xFF",
    "\xC0\xBC",
    "\xED\xA0\x80",
    "\xE2\x82",
    "\x01",
    "<",
    "&#1;",
    "&#xFFFF;",
    "&#55296;",
    "&bogus;",
    "\" q=\"\" q=\"",
    "\" zz:q=\"",
    "\" 1q=\"",
    "\" q:r:s=\"",
    "\" q\xC2\xA0r=\"",
    "\" xmlns:xml=\"urn:q",
    "\" xmlns:xmlns=\"urn:q",
};

// Declarations that a parser takes and a reader of the saved part would not: one without its
// version, one spelt in capitals, one after white space, one with a word it does not know.
constexpr std::string_view kBrokenDeclarations[] = {
    "<?xml encoding=\"UTF-8\"?>",
    "<?XML version=\"1.0\"?>",
    " <?xml version=\"1.0\"?>",
    "<?xml version=\"1.0\" standalone=\"maybe\"?>",
};

/// Puts a piece of broken text into a value of the markup, where the tree would have escaped it, or
/// a broken declaration in front of the markup.
void BreakText(Bytes& part, Dice& dice) {
  if (dice.OneIn(std::size(kBrokenText))) {
    const auto declaration = AsBytes(dice.OneOf(kBrokenDeclarations));
    part.insert(part.begin(), declaration.begin(), declaration.end());
    return;
  }
  const auto text = AsChars(part);
  std::vector<size_t> values;
  for (auto at = text.find("=\""); at != text.npos; at = text.find("=\"", at + 1)) {
    values.push_back(at + 2);
  }
  const auto broken = AsBytes(dice.OneOf(kBrokenText));
  const auto at = values.empty() ? dice.Below(part.size() + 1) : dice.OneOf(values);
  part.insert(part.begin() + static_cast<std::ptrdiff_t>(at), broken.begin(), broken.end());
}

bool IsCompoundFile(ByteView part) {
  constexpr u8 kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  return part.size() >= sizeof kSignature &&
         std::ranges::equal(part.first(sizeof kSignature), kSignature);
}

/// Leads one link of a compound file astray, as the reader of its structure may follow it: a sector
/// of the allocation table, or a sibling or child of an entry of the directory's first sector, to
/// itself, to the start, past the end or to a free sector.
void BreakCompoundFile(Bytes& file, Dice& dice) {
  constexpr size_t kSector = 512, kEntry = 128, kDirectoryAt = 48, kFirstTableSectorAt = 76;
  constexpr size_t kLinksAt = 68, kLinks = 3;
  constexpr u32 kFreeSector = 0xFFFFFFFF;
  const auto u32At = [&](size_t at) {
    ByteCursor field(ByteView(file).subspan(std::min(at, file.size())));
    return field.U32();
  };
  u64 at = 0;
  u32 self = 0;
  if (dice.OneIn(2)) {
    self = static_cast<u32>(dice.Below(kSector / sizeof(u32)));
    at = (u64{u32At(kFirstTableSectorAt)} + 1) * kSector + self * sizeof(u32);
  } else {
    self = static_cast<u32>(dice.Below(kSector / kEntry));
    at = (u64{u32At(kDirectoryAt)} + 1) * kSector + self * kEntry + kLinksAt +
         dice.Below(kLinks) * sizeof(u32);
  }
  if (at + sizeof(u32) > file.size()) return MutateBytes(file);
  const u32 astray[] = {self, 0, static_cast<u32>(file.size() / kSector + 1), kFreeSector};
  const auto value = test::Record().U32(dice.OneOf(astray)).body;
  std::ranges::copy(value, file.begin() + static_cast<std::ptrdiff_t>(at));
}

/// The part that a relationship leads to, named from the package's root.
std::string TargetName(std::string_view relationshipsName, std::string_view target) {
  if (target.starts_with('/')) return std::string(target.substr(1));
  // The relationships of "xl/worksheets/sheet1.bin" are "xl/worksheets/_rels/sheet1.bin.rels".
  const auto folder = std::filesystem::path(relationshipsName).parent_path().parent_path();
  return (folder / target).lexically_normal().generic_string();
}

/// The part whose relationships these are: "xl/worksheets/sheet1.bin" of
/// "xl/worksheets/_rels/sheet1.bin.rels", and "" of the package's own, "_rels/.rels".
std::string SourceName(std::string_view relationshipsName) {
  const std::filesystem::path path(relationshipsName);
  if (path.filename() == ".rels") return {};
  return (path.parent_path().parent_path() / path.stem()).generic_string();
}

/// Leads a relationship to the part that a relationship of its type from another part leads to,
/// so that two parts share one, as two sheets may share a drawing, or now and then to the part
/// that it comes from. False when none can.
bool SharePart(test::ZipEntries& entries, Dice& dice) {
  struct Lead {
    test::ZipEntries::pointer relationships;
    pugi::xml_node relationship;
  };
  std::list<pugi::xml_document> documents;
  std::vector<Lead> leads;
  for (auto& entry : entries) {
    if (!entry.first.ends_with(".rels")) continue;
    auto& document = documents.emplace_back();
    if (!document.load_buffer(entry.second.data(), entry.second.size())) continue;
    for (const auto relationship : document.document_element().children()) {
      if (!relationship.attribute("TargetMode")) leads.push_back({&entry, relationship});
    }
  }
  if (leads.empty()) return false;
  const auto& from = dice.OneOf(leads);
  const auto leadTo = [&](const std::string& name) {
    from.relationship.attribute("Target").set_value(("/" + name).c_str());
    std::ostringstream out;
    from.relationship.root().print(out, "", pugi::format_raw);
    from.relationships->second = test::BytesOf(out.str());
    return true;
  };
  if (dice.OneIn(4)) return leadTo(SourceName(from.relationships->first));
  const std::string_view type = from.relationship.attribute("Type").value();
  std::vector<const Lead*> others;
  for (const auto& lead : leads) {
    if (lead.relationships != from.relationships &&
        type == lead.relationship.attribute("Type").value()) {
      others.push_back(&lead);
    }
  }
  if (others.empty()) return false;
  const auto& to = *dice.OneOf(others);
  return leadTo(TargetName(to.relationships->first, to.relationship.attribute("Target").value()));
}

/// A part taken apart as XML, or else as records. It may be neither.
struct ParsedPart {
  explicit ParsedPart(ByteView bytes) {
    isXml = xml.load_buffer(bytes.data(), bytes.size());
    if (!isXml) std::ignore = ResultOf([&] { records = test::ParseRecords(bytes); });
  }

  Bytes Serialize() const {
    if (!isXml) return test::Serialize(records);
    std::ostringstream out;
    xml.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return test::BytesOf(out.str());
  }

  bool isXml = false;
  pugi::xml_document xml;
  test::Records records;
};

/// libFuzzer starts with an input of its own, which is no archive.
test::ZipEntries EntriesOf(ByteView zip) {
  test::ZipEntries entries;
  std::ignore = ResultOf([&] { entries = test::Unzip(zip); });
  return entries;
}

/// Null when no part has any weight.
template <class Weight>
test::ZipEntries::pointer PickPart(test::ZipEntries& entries, Weight weight, Dice& dice) {
  std::vector<test::ZipEntries::pointer> lots;
  for (auto& entry : entries) lots.insert(lots.end(), weight(entry.first), &entry);
  return lots.empty() ? nullptr : dice.OneOf(lots);
}

/// Parts of a kind have names that differ only in their numbers.
std::string KindOf(std::string name) {
  std::erase_if(name, [](char c) { return c >= '0' && c <= '9'; });
  return name;
}

void SplicePart(Bytes& part, ByteView donorPart, Dice& dice) {
  ParsedPart parsed(part);
  const ParsedPart donor(donorPart);
  if (parsed.isXml && donor.isXml) {
    SpliceXml(parsed.xml, donor.xml, dice);
  } else if (!parsed.records.empty() && !donor.records.empty()) {
    SpliceRecords(parsed.records, donor.records, dice);
  } else {
    return MutateBytes(part);
  }
  part = parsed.Serialize();
}

}  // namespace

void MutatePart(Bytes& part, Dice& dice) {
  // Embedded objects, controls and macros.
  if (IsCompoundFile(part) && !dice.OneIn(kChangesPerBrokenFrame)) {
    return BreakCompoundFile(part, dice);
  }
  ParsedPart parsed(part);
  const bool structured = parsed.isXml || !parsed.records.empty();
  if (!structured || dice.OneIn(kChangesPerBrokenFrame)) return MutateBytes(part);
  parsed.isXml ? MutateXml(parsed.xml, dice) : MutateRecords(parsed.records, dice);
  part = parsed.Serialize();
  if (parsed.isXml && dice.OneIn(kChangesPerBrokenText)) BreakText(part, dice);
}

Bytes MutatePackage(ByteView zip, PartWeight weight, Dice dice) {
  auto entries = EntriesOf(zip);
  if (dice.OneIn(kChangesPerSharedPart) && SharePart(entries, dice)) {
    return test::Zip(entries, test::Packing::Stored);
  }
  auto* part = PickPart(entries, weight, dice);
  if (!part) return {};
  for (auto changes = 1 + dice.Below(kMostChanges); changes > 0; --changes) {
    MutatePart(part->second, dice);
  }
  return test::Zip(entries, test::Packing::Stored);
}

Bytes SplicePackages(ByteView zip, ByteView donorZip, PartWeight weight, Dice dice) {
  auto entries = EntriesOf(zip);
  auto donors = EntriesOf(donorZip);
  auto* part = PickPart(entries, weight, dice);
  if (!part) return {};
  const auto isSimilar = [&](const std::string& name) {
    return KindOf(name) == KindOf(part->first);
  };
  const auto* donor = PickPart(donors, isSimilar, dice);
  if (!donor) return {};
  SplicePart(part->second, donor->second, dice);
  return test::Zip(entries, test::Packing::Stored);
}

}  // namespace fuzz
