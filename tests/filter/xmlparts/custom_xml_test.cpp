/*
 * Checks what becomes of custom XML items when a package is opened as a book and saved again. Most
 * cases build a package, pass it through Resave and compare the text of the saved part; those that
 * must look at or change the book in between call Open and Save themselves. Expected item texts
 * are UTF-16 bytes, since a save writes items in that encoding. Saved items are numbered afresh,
 * so the first one kept is the one found at kFirstItem.
 */
#include "sdk/custom_xml.h"

#include "sdk/calendars.h"
#include "sdk/results.h"
#include "tests/filter/xmlparts/xml_parts_fixture.h"
#include "tests/support/drawing_fixture.h"

namespace test {
namespace {

using namespace std::string_literals;

const std::string kId = "{7BE20D2B-BE1E-4F85-98E9-7FDA81A22B9C}";
const std::string kDataUri = kSuite + "/officeDocument/2013/vyxCustomData";
// The same namespace is bound twice, as the default and as s, so the prefixed root and its
// unprefixed children belong to one vocabulary. A case below rebinds s alone to make a look-alike.
const std::string kDataRoot =
    R"(<s:customData xmlns=")" + kDataUri + R"(" xmlns:s=")" + kDataUri + R"(">)";

// Gives the raw bytes of the code units in the machine's own order and adds no byte order mark; a
// case that needs the mark puts U+FEFF into its text.
std::string Utf16(WStrView text) { return std::string(AsChars(AsBytes(text))); }

Package WithItem(const std::string& content, const std::string& id = kId) {
  auto package = MakePackage();
  AddItem(package, content, id);
  return package;
}

TEST(CustomXml, SavesAnItemOfAnyEncodingAsUtf16) {
  // Only the encoding named in the XML declaration is rewritten: the root's own attribute
  // encoding='x' stays. Byte 0x80 of windows-1252 becomes the euro sign, and a declaration of
  // utf-16 above single-byte text does not stop the read. The last input is big-endian and needs
  // the s suffix, because its first zero byte would otherwise end the string.
  const std::pair<std::string, WStr> cases[] = {
      {"<a>\xC3\xA9</a>", u"<a>é</a>"},
      {"\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><a encoding='x'/>",
       u"<?xml version='1.0' encoding='utf-16'?><a encoding='x'/>"},
      {"<?xml version='1.0' encoding='windows-1252'?><a>\x80</a>",
       u"<?xml version='1.0' encoding='utf-16'?><a>€</a>"},
      {"<?xml version='1.0' encoding='utf-16'?><a/>",
       u"<?xml version='1.0' encoding='utf-16'?><a/>"},
      {Utf16(u"\uFEFF<a>é</a>"), u"<a>é</a>"},
      {Utf16(u"<a>é</a>"), u"<a>é</a>"},
      {"\xFE\xFF\0<\0a\0/\0>"s, u"<a/>"},
  };
  for (const auto& [stored, text] : cases) {
    const auto saved = Resave(WithItem(stored));
    EXPECT_EQ(saved.TextOf(kFirstItem), Utf16(u'\uFEFF' + text)) << ToUtf8(text);
    EXPECT_THAT(saved.TextOf(kFirstItemProperties), HasSubstr("ds:itemID=\"" + kId));
  }
}

// Whatever reads the saved file next would meet it: the book opens, and the item is left out.
TEST(CustomXml, LeavesOutAnItemThatDoesNotParse) {
  // The inputs fail for different reasons: broken tags, a second root, an external entity, nested
  // entities, characters that XML or the encoding forbids, and a bare < in an attribute value. The
  // nested entities would expand to only 8 times 8, or 64, letters, so an item is dropped even
  // where the result would be small.
  for (const std::string& damaged : std::initializer_list<std::string>{
           "<not <xml",
           "<a/><b/>",
           "<!DOCTYPE a [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><a>&x;</a>",
           "<!DOCTYPE a [<!ENTITY b 'bbbbbbbb'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;'>]><a>&c;</a>",
           // Not text of the encoding, which its parser would have let pass.
           "<a>\xFF</a>",
           Utf16(u"\uFEFF<a>\x01</a>"),
           Utf16(u"\uFEFF<a>\xFFFF</a>"),
           "<?xml version='1.0' encoding='windows-1252'?><a b='<'/>",
       }) {
    auto package = WithItem(damaged);
    AddItem(package, "<kept/>", "{2C4A1E42-6F4B-4B0E-9C8E-3D5A3E0F1B77}");
    const auto saved = Resave(package);
    EXPECT_EQ(ItemCount(saved), 1u) << damaged;
    // The sound item was added second but is saved under the first name, so a dropped item leaves
    // no gap in the numbering.
    EXPECT_EQ(saved.TextOf(kFirstItem), Utf16(u"\uFEFF<kept/>")) << damaged;
  }
}

// Two schemas, an empty list of them, and none: the properties of some items have no list at all.
TEST(CustomXml, KeepsTheSchemasThatAnItemNames) {
  const std::string twoSchemas =
      R"(<ds:schemaRefs><ds:schemaRef ds:uri="http://schemas.microsoft.com/sharepoint/v3"/>)"
      R"(<ds:schemaRef ds:uri="urn:b &amp; c"/></ds:schemaRefs>)";
  const std::pair<std::string, std::string> cases[] = {
      {twoSchemas, twoSchemas},
      {"<ds:schemaRefs/>", "<ds:schemaRefs/>"},
      {"", ""},
  };
  for (const auto& [stored, saved] : cases) {
    // The properties part is spelt out here because its content varies from case to case, down to
    // having no schema list at all.
    auto package = MakePackage();
    package.Add(kWorkbookPart, PartKind::CustomXml, kFirstItem, "<a/>");
    package.Add(
        kFirstItem, PartKind::CustomXmlProps, kFirstItemProperties,
        R"(<ds:datastoreItem ds:itemID=")" + kId +
            R"(" xmlns:ds="http://schemas.openxmlformats.org/officeDocument/2006/customXml">)" +
            stored + "</ds:datastoreItem>");
    const auto properties = Resave(package).TextOf(kFirstItemProperties);
    // Every string contains the empty one, so without this branch the last case would not show
    // that the list stays absent.
    if (saved.empty()) {
      EXPECT_THAT(properties, Not(HasSubstr("schemaRefs")));
    } else {
      EXPECT_THAT(properties, HasSubstr(saved + "</ds:datastoreItem>")) << stored;
    }
  }
}

TEST(CustomXml, GivesAnItemWithoutAValidIdANewOne) {
  for (const std::string id : {"", "{no guid}", "7BE20D2B-BE1E-4F85-98E9-7FDA81A22B9C"}) {
    // The 36 characters are 32 hex digits and 4 hyphens. The pattern takes lower-case digits only,
    // so the third id, which is kId without its braces, cannot pass by merely gaining them.
    EXPECT_THAT(Resave(WithItem("<a/>", id)).TextOf(kFirstItemProperties),
                testing::ContainsRegex(R"(ds:itemID="\{[-0-9a-f]{36}\}")"));
  }
}

TEST(CustomXml, KnowsTheSuitesItemsByTheirExactIds) {
  EXPECT_EQ(ItemCount(Resave(WithItem("<a/>", "{5B6E1BEA-DA6E-404D-A594-47BC0834F975}"))), 0u);
  EXPECT_EQ(ItemCount(Resave(WithItem("<a/>", "{576a6740-a502-43ae-9f28-c9e454320052}"))), 0u);
  // Differs from the id above only in the case of its letters, and that is enough for the item to
  // be kept.
  EXPECT_EQ(ItemCount(Resave(WithItem("<a/>", "{576A6740-A502-43AE-9F28-C9E454320052}"))), 1u);
}

TEST(CustomXml, KeepsTheImagesOfAnItemUnderTheirIds) {
  auto package = WithItem("<a/>", "{06A0048C-2381-489B-AA07-9611017176EA}");
  AddPart(package, kFirstItem, "rId2", "image", "xl/media/a.png", "image/png", kPng);
  const auto saved = Resave(package);
  // The saved image may have another part name, so it is reached through the relationship id,
  // which has to stay the same.
  EXPECT_EQ(saved.TextOf(saved.LinkOf(kFirstItem, u"rId2").target), kPng);
}

TEST(CustomXml, GivesExtensionObjectsToTheirShapesAndWritesThemOnce) {
  const auto object = [](const std::string& name, const std::string& data) {
    return R"(<extobj name=")" + name + R"("><extobjdata type="t" data=")" + data +
           R"("/></extobj>)";
  };
  const auto item = kDataRoot + "<extobjs>" + object("Twin", "1") + object("Twin", "2") +
                    object("Nobody", "&lt;") + object("Inner", "3") + "</extobjs></s:customData>";
  // The top-level shapes are the group and then the two twins, so Inner is a child of shapes[0].
  // Objects find their shapes by name, and objects of equal name go to the shapes of that name in
  // turn: data 1 to the first twin, data 2 to the second.
  auto package =
      WithDrawing(Anchored(Group(Sp("Inner"))) + Anchored(Sp("Twin")) + Anchored(Sp("Twin")));
  AddItem(package, item, kId);

  const auto book = Open(package);
  const auto shapes = ShapesOf(*book);
  EXPECT_EQ(shapes[1]->extData.value().data, u"1");
  EXPECT_EQ(shapes[2]->extData.value().data, u"2");
  EXPECT_EQ(shapes[0]->Children()[0]->extData.value().data, u"3");
  const auto saved = Save(*book);
  EXPECT_EQ(ItemCount(saved), 1u);
  // The object that no shape took is written back as well, and all of them keep the order of the
  // file rather than that of the shapes.
  EXPECT_EQ(MarkupOf(saved, kFirstItem), item);

  // The search of another item begins again with the first shape.
  AddItem(package, kDataRoot + "<extobjs>" + object("Twin", "4") + "</extobjs></s:customData>",
          "{15A2E3C5-4B4B-4E57-9AA1-7F3E6D29C0B1}");
  const auto twice = Open(package);
  // The later item replaces the 1 of the first twin with 4; it holds no second Twin object, so the
  // other shape keeps 2.
  EXPECT_EQ(ShapesOf(*twice)[1]->extData.value().data, u"4");
  EXPECT_EQ(ShapesOf(*twice)[2]->extData.value().data, u"2");
}

TEST(CustomXml, CopiesWhatOnlyLooksLikeExtensionData) {
  std::string deep = kDataRoot;
  for (int i = 0; i < 200'000; ++i) deep += "<a>";
  const std::string objects = R"(<extobjs><extobj name="A"/></extobjs></s:customData>)";
  const auto item =
      R"(<s:customData xmlns:s="urn:elsewhere" xmlns=")" + kDataUri + R"(">)" + objects;
  const auto saved = Resave(WithItem(item));
  EXPECT_EQ(ItemCount(saved), 1u);
  // The root is in another namespace, so the item is copied as it is, although its children are in
  // the expected one.
  EXPECT_TRUE(saved.TextOf(kFirstItem) == Utf16(u'\uFEFF' + FromUtf8(item)));
  // Markup too deep for any tree is refused, as it is in any part.
  EXPECT_EQ(ResultOf([&] { Open(WithItem(deep)); }), kLimitExceeded);
}

TEST(CustomXml, ACalendarOfTheHostReplacesTheStoredOne) {
  // The item has the id under which calendars are stored. While the host has added none, its
  // content is saved unchanged.
  const auto book = Open(WithItem("<stored/>", "{3F05179F-69FF-4F83-9631-4BB9ECDF75D0}"));
  EXPECT_EQ(Save(*book).TextOf(kFirstItem), Utf16(u"\uFEFF<stored/>"));

  book->Get<ICustomCalendars>().Add({true, 11, {45000, -1}, {}});
  // The markup expected below has a single CustomCalendar element, so this empty calendar adds
  // none.
  book->Get<ICustomCalendars>().Add({});
  const auto saved = Save(*book);
  EXPECT_EQ(ItemCount(saved), 1u);
  EXPECT_EQ(MarkupOf(saved, kFirstItem),
            R"(<CustomCalendars xmlns=")" + kSuite + R"(/yq/2023/customCalendars">)" +
                R"(<CustomCalendar ignoreLawHoliday="1" weekend="11"><CustomHoliday><d>45000</d>)"
                "<d>-1</d></CustomHoliday><CustomWorkday/></CustomCalendar></CustomCalendars>");
  // The schema named in the properties ends in customCalendar, without the final s that the
  // namespace of the item has.
  EXPECT_THAT(saved.TextOf(kFirstItemProperties), HasSubstr("/yq/2023/customCalendar\"/>"));
}

}  // namespace
}  // namespace test
