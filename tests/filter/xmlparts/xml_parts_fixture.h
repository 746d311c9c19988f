/*
 * Shared helpers for tests that put XML parts into a package, save it and look at the markup.
 * AddItem builds the input, while ItemCount and MarkupOf examine a package, usually a saved one.
 * Items are numbered from 1 in the order they are added, which is what the names of the first item
 * rely on.
 */
#pragma once

#include <gmock/gmock.h>

#include "platform/text.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {

using testing::HasSubstr;
using testing::Not;

inline const std::string kSuite = "http://schemas.zendral.example";
inline const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const std::string kFirstItem = "customXml/item1.xml";
inline const std::string kFirstItemProperties = "customXml/itemProps1.xml";

/// What follows the declaration of a part.
inline std::string MarkupOf(const Package& package, const std::string& part) {
  const auto text = package.TextOf(part);
  // Without a line break find gives npos, and adding 1 wraps it to 0, so the whole text is
  // returned.
  return text.substr(text.find('\n') + 1);
}

/// Adds a custom XML item, with a properties part when it has an id, and returns its name.
inline std::string AddItem(Package& package, std::string_view content, const std::string& id) {
  // The number follows from the items already related to the workbook: with two present, the next
  // is item3.xml.
  const auto number =
      std::to_string(package.Related(kWorkbookPart, PartKind::CustomXml).size() + 1);
  const auto name = "customXml/item" + number + ".xml";
  package.Add(kWorkbookPart, PartKind::CustomXml, name, content);
  if (id.empty()) return name;
  package.Add(
      name, PartKind::CustomXmlProps, "customXml/itemProps" + number + ".xml",
      R"(<d:datastoreItem d:itemID=")" + id +
          R"(" xmlns:d="http://schemas.openxmlformats.org/officeDocument/2006/customXml"/>)");
  return name;
}

inline size_t ItemCount(const Package& package) {
  return package.Related(kWorkbookPart, PartKind::CustomXml).size();
}

}  // namespace test
