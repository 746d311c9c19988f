/*
 * Resaves packages with an XML maps part and compares the part as text, so order, spelling and
 * white space all count. The helpers build it from the inside out: Map and kSchemas give the
 * content, MapInfo the root and WithMaps the package. Where a test expects a change, it builds the
 * expected text with the same helpers.
 */
#include "tests/filter/xmlparts/xml_parts_fixture.h"

namespace test {
namespace {

const std::string kMapsPart = "xl/xmlMaps.xml";

std::string MapInfo(const std::string& content) {
  return R"(<MapInfo xmlns=")" + kMain + R"(" SelectionNamespaces="xmlns:n='urn:n'">)" + content +
         "</MapInfo>";
}

// The end either closes the element at once or, when it starts with ">", brings the children and
// the closing tag. The SchemaID is fixed, so the part needs a schema S1.
std::string Map(const std::string& id, const std::string& end = "/>") {
  return R"(<Map ID=")" + id + R"(" Name="M)" + id + R"(" RootElement="r" SchemaID="S1" )" +
         R"(ShowImportExportValidationErrors="true" AutoFit="false" Append="true" )" +
         R"(PreserveSortAFLayout="false" PreserveFormat="true")" + end;
}

Package WithMaps(const std::string& part) {
  auto package = MakePackage();
  package.Add(kWorkbookPart, PartKind::XmlMaps, kMapsPart, part);
  return package;
}

// S1 refers to S2. The line break, the comment and the escaped ampersand are there to show that
// the content of a schema is kept to the letter.
const std::string kSchemas =
    R"(<Schema ID="S1" SchemaRef="S2" Namespace="urn:n"><x:schema xmlns:x="urn:x" xmlns="">)"
    "\n\t<!-- why --><x:element name=\"a&amp;b\"/></x:schema></Schema>"
    R"(<Schema ID="S2"><x:schema xmlns:x="urn:x" xmlns=""/></Schema>)";

TEST(XmlMaps, ComeBackAsTheyWereWithASharedSchemaOnce) {
  // The ids are not in ascending order, so a save that sorted the maps would fail.
  const auto part = MapInfo(kSchemas + Map("7") + Map("2"));
  EXPECT_EQ(Resave(WithMaps(part)).TextOf(kMapsPart), part);
  // The id 4294967305 is 2 to the power of 32 plus 9 and does not fit in 32 bits. That map is
  // dropped instead of coming back as 9, and its neighbours stay.
  EXPECT_EQ(Resave(WithMaps(MapInfo(kSchemas + Map("7") + Map("4294967305") + Map("2"))))
                .TextOf(kMapsPart),
            part);
}

TEST(XmlMaps, ABindingNamesItsConnectionByTheIdOfTheFile) {
  const auto bound = [](const std::string& connection) {
    return MapInfo(kSchemas +
                   Map("1", R"(><DataBinding ConnectionID=")" + connection +
                                R"(" FileBinding="true" DataBindingLoadMode="1"/></Map>)"));
  };
  // The connection in this package has the id 9.
  const auto resave = [&](const std::string& connection) {
    auto package = WithMaps(bound(connection));
    package.Add(
        kWorkbookPart, PartKind::Connections, "xl/connections.bin",
        Records{Record{BrtBeginExtConnection}.Zeros(10).U32(1).U32(1).U32(9).U8(0).Text(u"C"),
                Record{BrtBeginECDbProps}.U32(2).U8(0).Text(u"DSN=a"),
                {BrtEndExtConnection}});
    return Resave(package).TextOf(kMapsPart);
  };
  EXPECT_EQ(resave("9"), bound("9"));
  // No connection has the id 5, so the binding is kept but its reference becomes 0.
  EXPECT_EQ(resave("5"), bound("0"));
}

// Neither binding has a ConnectionID, and the second has just a load mode. Attributes that were
// absent must not appear with default values.
TEST(XmlMaps, ABindingKeepsItsNameFileAndLoadMode) {
  const std::string bindings[] = {
      R"(<DataBinding FileBinding="false" DataBindingName="Feed" )"
      R"(FileBindingName="http://example.com/a.xml" DataBindingLoadMode="3"/>)",
      R"(<DataBinding DataBindingLoadMode="0"/>)",
  };
  for (const auto& binding : bindings) {
    const auto part = MapInfo(kSchemas + Map("1", ">" + binding + "</Map>"));
    EXPECT_EQ(Resave(WithMaps(part)).TextOf(kMapsPart), part);
  }
}

// The flags mix 0 and 1 with "false", so each must remember its own spelling.
TEST(XmlMaps, KeepTheSpellingOfTheirFlagsAndTheLanguageOfTheirSchemas) {
  const auto part = MapInfo(
      R"(<Schema ID="S1" SchemaLanguage="xsd"><x:schema xmlns:x="urn:x" xmlns=""/></Schema>)"
      R"(<Map ID="1" Name="M1" RootElement="r" SchemaID="S1" )"
      R"(ShowImportExportValidationErrors="0" AutoFit="1" Append="false" )"
      R"(PreserveSortAFLayout="1" PreserveFormat="0">)"
      R"(<DataBinding FileBinding="1" DataBindingLoadMode="1"/></Map>)");
  EXPECT_EQ(Resave(WithMaps(part)).TextOf(kMapsPart), part);
}

// A schema element without content counts as no schema, and the whole part goes, not just the map.
TEST(XmlMaps, AreNotSavedWithoutTheirSchemas) {
  for (const std::string schemas : {"", R"(<Schema ID="S1"/>)"}) {
    EXPECT_FALSE(Resave(WithMaps(MapInfo(schemas + Map("1")))).parts.contains(kMapsPart));
  }
}

}  // namespace
}  // namespace test
