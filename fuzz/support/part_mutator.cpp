#include "fuzz/support/part_mutator.h"

#include <sstream>

#include "fuzz/support/record_mutations.h"
#include "fuzz/support/xml_mutations.h"
#include "platform/result.h"
#include "tests/support/package.h"

namespace fuzz {
namespace {

constexpr size_t kMostChanges = 4;
constexpr size_t kChangesPerBrokenFrame = 20;
constexpr size_t kChangesPerBrokenText = 10;

// What a tree cannot hold, and a parser lets pass: bytes that are no UTF-8, a '<' in a value,
// references to characters that XML has not and to entities that nothing declares, and, put at the
// start of a value, an attribute given twice and a prefix that nothing declares.
constexpr std::string_view kBrokenText[] = {
    "\xFF", "\xC0\xBC", "\xED\xA0\x80", "\xE2\x82", "\x01",           "<",
    "&#1;", "&#xFFFF;", "&#55296;",     "&bogus;",  "\" q=\"\" q=\"", "\" zz:q=\"",
};

/// Puts a piece of broken text into a value of the markup, where the tree would have escaped it.
void BreakText(Bytes& part, Dice& dice) {
  const auto text = AsChars(part);
  std::vector<size_t> values;
  for (auto at = text.find("=\""); at != text.npos; at = text.find("=\"", at + 1)) {
    values.push_back(at + 2);
  }
  const auto broken = AsBytes(dice.OneOf(kBrokenText));
  const auto at = values.empty() ? dice.Below(part.size() + 1) : dice.OneOf(values);
  part.insert(part.begin() + static_cast<std::ptrdiff_t>(at), broken.begin(), broken.end());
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
  ParsedPart parsed(part);
  const bool structured = parsed.isXml || !parsed.records.empty();
  if (!structured || dice.OneIn(kChangesPerBrokenFrame)) return MutateBytes(part);
  parsed.isXml ? MutateXml(parsed.xml, dice) : MutateRecords(parsed.records, dice);
  part = parsed.Serialize();
  if (parsed.isXml && dice.OneIn(kChangesPerBrokenText)) BreakText(part, dice);
}

Bytes MutatePackage(ByteView zip, PartWeight weight, Dice dice) {
  auto entries = EntriesOf(zip);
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
