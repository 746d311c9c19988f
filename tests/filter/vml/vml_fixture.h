// A sheet with a VML part, and ways to look at the one that a save makes of it.
#pragma once

#include <cstring>
#include <sstream>

#include <gmock/gmock.h>
#include <pugixml.hpp>

#include "tests/support/drawing_fixture.h"

namespace test {

inline const std::string kVmlPart = "xl/drawings/vmlDrawing1.vml";

inline std::string Vml(const std::string& shapes) {
  return R"(<xml xmlns:v="urn:schemas-microsoft-com:vml"
      xmlns:o="urn:schemas-microsoft-com:office:office"
      xmlns:x="urn:schemas-microsoft-com:office:excel">)" +
         shapes + "</xml>";
}

/// The shape with that number and object type. `content` stands before its client data.
inline std::string VmlShape(int id, const std::string& objectType, const std::string& clientData,
                            const std::string& content = {}, const std::string& attributes = {}) {
  const auto* type = objectType == "Note" ? "202" : objectType == "Pict" ? "75" : "201";
  return "<v:shape id='_x0000_s" + std::to_string(id) + "' type='#_x0000_t" + type + "' " +
         attributes + ">" + content + "<x:ClientData ObjectType='" + objectType + "'>" +
         clientData + "</x:ClientData></v:shape>";
}

/// The VML part has the id "rId1". `records` follow the one that names it.
inline Package PackageWithVml(const std::string& shapes, const Records& records = {}) {
  auto package = PackageWithSheetRecords(Records{Record{BrtLegacyDrawing}.Text(u"rId1")} + records);
  package.Add(kSheetPart, PartKind::VmlDrawing, kVmlPart, Vml(shapes));
  return package;
}

/// The VML part that a record of a saved sheet names. It must be well-formed.
class SavedVml {
 public:
  explicit SavedVml(const Package& package, u16 record = BrtLegacyDrawing,
                    const std::string& sheet = kSheetPart) {
    const auto body = FirstOf(package.RecordsOf(sheet), record).body;
    WStr id;
    for (size_t i = sizeof(u32); i < body.size(); i += 2) id += body[i];
    name = package.LinkOf(sheet, id).target;
    EXPECT_TRUE(document_.load_string(package.TextOf(name).c_str()));
  }

  /// The value of an XPath expression.
  std::string operator()(const std::string& path) const {
    return pugi::xpath_query(path.c_str()).evaluate_string(document_);
  }

  /// The client data of a shape, counted from 1, as "Name=text" with spaces between.
  std::string ClientData(int shape) const {
    const auto path = "(//v:shape)[" + std::to_string(shape) + "]/x:ClientData";
    std::string text;
    for (const auto child : document_.select_node(path.c_str()).node()) {
      text.append(text.empty() ? "" : " ").append(child.name() + std::strlen("x:"));
      if (child.text()) text.append("=").append(child.text().get());
    }
    return text;
  }

  /// The whole part as it was saved.
  std::string Text() const {
    std::ostringstream text;
    document_.save(text, "", pugi::format_raw);
    return text.str();
  }

  std::vector<std::string> All(const std::string& attributePath) const {
    std::vector<std::string> values;
    for (const auto found : document_.select_nodes(attributePath.c_str())) {
      values.push_back(found.attribute().value());
    }
    return values;
  }

  std::string name;

 private:
  pugi::xml_document document_;
};

}  // namespace test
