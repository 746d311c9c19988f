/*
 * Picks elements and attributes at random and edits a pugixml tree in place. MutateXml changes
 * either one value or the structure, and SpliceXml copies one element out of a donor tree. Both
 * start from PickElement, and the chosen node stays in use while the tree changes around it. When
 * there is nothing to pick, a null handle is passed on, because pugixml ignores changes made
 * through one.
 */
#include "fuzz/support/xml_mutations.h"

#include <map>

#include "tests/support/package.h"

namespace fuzz {
namespace {

// Sign and point count as digits, so "-12.5" is replaced whole. An exponent does not: "1e308"
// holds two numbers, 1 and 308.
constexpr const char* kDigits = "-.0123456789";

// Kept as text, so that forms such as "nan" and "1e-320" arrive exactly as written. 2147483647 and
// 4294967295 are the largest signed and unsigned 32-bit integers.
constexpr const char* kEdgeNumbers[] = {"",
                                        "0",
                                        "1",
                                        "-1",
                                        "2",
                                        "16384",
                                        "1048576",
                                        "2147483647",
                                        "-2147483648",
                                        "4294967295",
                                        "1e308",
                                        "-1e308",
                                        "nan",
                                        "1e-320",
                                        "9223372036854775807",
                                        "0.5",
                                        "4000000000",
                                        "27273042316900",
                                        "5400000",
                                        "-9223372036854775808"};

/// Each name is as likely as any other.
pugi::xml_node PickElement(const pugi::xml_document& document, Dice& dice) {
  // Among 99 elements named c and a single f, the f is picked half of the time. The keys point
  // into the tree's own names, so the map must not outlive a change to it.
  std::map<std::string_view, std::vector<pugi::xml_node>> byName;
  // This selects elements only. The document node is not among them, so whatever is found has a
  // parent.
  for (const auto found : document.select_nodes("//*")) {
    byName[found.node().name()].push_back(found.node());
  }
  return byName.empty() ? pugi::xml_node() : dice.OneOf(dice.OneOf(byName).second);
}

pugi::xml_attribute PickAttribute(pugi::xml_node element, Dice& dice) {
  std::vector<pugi::xml_attribute> all(element.attributes_begin(), element.attributes_end());
  return all.empty() ? pugi::xml_attribute() : dice.OneOf(all);
}

/// A style, an anchor or a path is a list, so one of the numbers in the text is replaced.
std::string WithEdgeNumber(std::string text, Dice& dice) {
  // The search may start at the very end, which also keeps the range above zero for an empty text.
  // From "a12b" at offset 3 no digit follows, and the whole text gives way to an edge number.
  const auto first = text.find_first_of(kDigits, dice.Below(text.size() + 1));
  if (first == text.npos) return dice.OneOf(kEdgeNumbers);
  // In "x:120;y:7" with first at 3, the number starts at 2 and ends before 5. If it starts the
  // text, npos + 1 wraps to 0.
  const auto start = text.find_last_not_of(kDigits, first) + 1;
  // For a number at the end of the text the count is huge, and replace() cuts it to what is left.
  return text.replace(start, text.find_first_not_of(kDigits, first) - start,
                      dice.OneOf(kEdgeNumbers));
}

std::string Mutated(const std::string& text, Dice& dice) {
  if (!dice.OneIn(3)) return WithEdgeNumber(text, dice);
  auto bytes = test::BytesOf(text);
  // A zero byte in the result would end the value early, since the callers pass c_str().
  MutateBytes(bytes);
  return std::string(AsChars(bytes));
}

void MutateValue(pugi::xml_node element, Dice& dice) {
  auto attribute = PickAttribute(element, dice);
  // An element with both attributes and text has either changed. One without attributes has its
  // text set, which adds a text node where there was none.
  if (attribute && !(element.text() && dice.OneIn(2))) {
    // pugixml copies the characters, so the temporary string may die with this statement.
    attribute = Mutated(attribute.value(), dice).c_str();
  } else {
    element.text() = Mutated(element.text().get(), dice).c_str();
  }
}

}  // namespace

void MutateXml(pugi::xml_document& document, Dice& dice) {
  auto element = PickElement(document, dice);
  if (!dice.OneIn(3)) return MutateValue(element, dice);

  // Picked before any change. It may be the element itself or lie inside it.
  auto other = PickElement(document, dice);
  auto parent = element.parent();
  dice.DoOneOf({
      [&] { parent.remove_child(element); },
      [&] { parent.insert_copy_after(element, element); },
      [&] { other.append_copy(element); },
      [&] { element.set_name(other.name()); },
      [&] { element.remove_attribute(PickAttribute(element, dice)); },
      [&] { element.prepend_copy(PickAttribute(other, dice)); },
      [&] { PickAttribute(element, dice) = PickAttribute(other, dice).value(); },
  });
}

void SpliceXml(pugi::xml_document& document, const pugi::xml_document& donor, Dice& dice) {
  // The gift is copied with all that it holds, and the donor stays as it is. A cell whose parent
  // was a row goes to the front of the first row found here, or of a random element if there is no
  // row.
  const auto gift = PickElement(donor, dice);
  // An element means most inside the kind that held it in the donor.
  auto parent = document.find_node(
      [&](pugi::xml_node node) { return std::string_view(node.name()) == gift.parent().name(); });
  (parent ? parent : PickElement(document, dice)).prepend_copy(gift);
}

}  // namespace fuzz
