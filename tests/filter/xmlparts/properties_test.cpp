/*
 * Checks that the extended, core and custom document properties, and the thumbnail, survive
 * opening and saving. Each case stores a part with chosen elements, resaves the package and looks
 * for fragments of the markup written. Many fragments run from the end of the root's start tag or
 * up to its closing tag, so they also prove the order of the elements and that nothing stands
 * between them. The last cases on damage cover other side parts too, which are dropped without
 * failing the open.
 */
#include <regex>

#include "platform/date_time.h"
#include "sdk/document_properties.h"
#include "sdk/results.h"
#include "tests/filter/xmlparts/xml_parts_fixture.h"

namespace test {
namespace {

const std::string kApp = "docProps/app.xml";
const std::string kCore = "docProps/core.xml";
const std::string kCustom = "docProps/custom.xml";

// The root is the same for all three kinds and neither it nor the elements have a namespace, so
// these cases rely on properties being recognised by their local names. The empty source name
// relates the part to the package itself instead of to another part.
Package WithProperties(PartKind kind, const std::string& name, const std::string& elements) {
  auto package = MakePackage();
  package.Add("", kind, name, "<Properties>" + elements + "</Properties>");
  return package;
}

// The property has neither a format id nor a number; the save has to supply both.
Package WithCustomValue(const std::string& value) {
  return WithProperties(PartKind::CustomProperties, kCustom,
                        R"(<property name="P">)" + value + "</property>");
}

TEST(DocumentProperties, KeepsTheExtendedOnesAndListsTheSheets) {
  // The stored order is not the one expected: Application comes first in the file and last of the
  // plain texts in the result. The heading pairs and the titles are not in the file at all; they
  // are made from the book's one sheet, and Pages follows them.
  const auto saved = Resave(WithProperties(
      PartKind::AppProperties, kApp,
      "<Application>A</Application><HyperlinkBase>H</HyperlinkBase><TotalTime>12</TotalTime>"
      "<Company>R&amp;D</Company><Manager>M</Manager><Template>T</Template><Pages>3</Pages>"));
  EXPECT_THAT(
      saved.TextOf(kApp),
      HasSubstr(
          "\"><Template>T</Template><Manager>M</Manager><Company>R&amp;D</Company>"
          "<TotalTime>12</TotalTime><HyperlinkBase>H</HyperlinkBase><Application>A</Application>"
          R"(<HeadingPairs><vt:vector size="2" baseType="variant"><vt:variant><vt:lpstr>工作表)"
          "</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector>"
          R"(</HeadingPairs><TitlesOfParts><vt:vector size="1" baseType="lpstr"><vt:lpstr>)"
          "Sheet1</vt:lpstr></vt:vector></TitlesOfParts><Pages>3</Pages></Properties>"));
  // Without custom properties the part is not written, not even as an empty one.
  EXPECT_FALSE(saved.parts.contains(kCustom));
}

// A time keeps the spelling of the file: its zone, its fraction of a second, or a year alone.
TEST(DocumentProperties, KeepsTheCoreOnesWithTheirTimesAsSpelt) {
  // The expected text spans the whole content of the root, so it also proves that the lastPrinted
  // of 1601-01-01, which is the zero of a FILETIME, is left out. The empty subject stays as an
  // empty element. In the description _x000d_ remains plain text, whereas a custom text value has
  // it decoded to a carriage return.
  const auto saved = Resave(WithProperties(
      PartKind::CoreProperties, kCore,
      "<category>C</category><modified>2023-05-17T10:30:00+02:00</modified><subject/>"
      "<lastPrinted>1601-01-01T00:00:00Z</lastPrinted><created>2023-03-26T01:30:59.25Z</created>"
      "<revision>3</revision><lastModifiedBy>L</lastModifiedBy><keywords>K</keywords>"
      "<description>a_x000d_\nb</description><creator>Me</creator><title>T</title>"));
  EXPECT_THAT(
      saved.TextOf(kCore),
      HasSubstr(
          "\"><dc:title>T</dc:title><dc:subject></dc:subject><dc:creator>Me</dc:creator>"
          "<cp:keywords>K</cp:keywords>"
          "<dc:description>a_x000d_&#10;b</dc:description><cp:lastModifiedBy>L</cp:lastModifiedBy>"
          "<cp:revision>3</cp:revision>"
          R"(<dcterms:created xsi:type="dcterms:W3CDTF">2023-03-26T01:30:59.25Z</dcterms:created>)"
          R"(<dcterms:modified xsi:type="dcterms:W3CDTF">2023-05-17T10:30:00+02:00</dcterms:modified>)"
          "<cp:category>C</cp:category></cp:coreProperties>"));
  // Times may stop at the year, the month or the day, and no missing parts are filled in. Of the
  // three, lastPrinted is the one written without an xsi:type.
  const auto partial =
      Resave(WithProperties(PartKind::CoreProperties, kCore,
                            "<created>2008</created><lastPrinted>2010-04</lastPrinted>"
                            "<modified>2011-02-03</modified>"));
  EXPECT_THAT(
      partial.TextOf(kCore),
      HasSubstr(R"(<dcterms:created xsi:type="dcterms:W3CDTF">2008</dcterms:created>)"
                "<cp:lastPrinted>2010-04</cp:lastPrinted>"
                R"(<dcterms:modified xsi:type="dcterms:W3CDTF">2011-02-03</dcterms:modified>)"));
}

TEST(DocumentProperties, KeepsTheLanguageThatTheFileGaveEachText) {
  // The creator has no language and must not gain one from its neighbours. The language element
  // holds two separate things, its own text en-GB and the attribute en that describes that text.
  const auto saved = Resave(WithProperties(
      PartKind::CoreProperties, kCore,
      R"(<title xml:lang="en-US">T</title><subject xml:lang="de">S</subject><creator>Me</creator>)"
      R"(<description xml:lang="fr">D</description><language xml:lang="en">en-GB</language>)"
      R"(<identifier xml:lang="x-a">I</identifier><keywords xml:lang="nl">K</keywords>)"));
  for (const char* element :
       {R"(<dc:title xml:lang="en-US">T</dc:title>)", R"(<dc:subject xml:lang="de">S</dc:subject>)",
        "<dc:creator>Me</dc:creator>", R"(<dc:description xml:lang="fr">D</dc:description>)",
        R"(<dc:language xml:lang="en">en-GB</dc:language>)",
        R"(<dc:identifier xml:lang="x-a">I</dc:identifier>)",
        R"(<cp:keywords xml:lang="nl">K</cp:keywords>)"}) {
    EXPECT_THAT(saved.TextOf(kCore), HasSubstr(element));
  }
}

// The part ends a line with a bare LF; a CR that the file wrote as a reference is its own.
TEST(DocumentProperties, ADescriptionKeepsTheLineEndsOfTheFileUntilItChanges) {
  // An XML parser turns a literal CR LF into LF, so a carriage return reaches the reader only as a
  // character reference. The save writes it as a reference again, or the next read would lose it.
  const auto package = WithProperties(PartKind::CoreProperties, kCore,
                                      "<description>one&#13;\ntwo\nthree</description>");
  EXPECT_THAT(Resave(package).TextOf(kCore),
              HasSubstr("<dc:description>one&#13;&#10;two&#10;three</dc:description>"));
  const auto book = Open(package);
  KAttributes changed;
  // The new text ends its lines with CR LF, and each pair is saved as a single LF. That includes
  // the first line, whose CR was kept as long as the description was the one from the file.
  changed.Add(PropertyId::Description, WStr(u"one\r\ntwo\r\nfour"));
  book->Get<IDocumentProperties>().LoadBuiltinProperties(changed);
  EXPECT_THAT(Save(*book).TextOf(kCore),
              HasSubstr("<dc:description>one&#10;two&#10;four</dc:description>"));
}

TEST(DocumentProperties, TakesATimeWithoutAZoneAsLocal) {
  // Serial days put 1900-01-01 at 2, six hours add 0.25 and 45 seconds add 45/86400. Blanks around
  // the text and a lower-case t are accepted.
  EXPECT_DOUBLE_EQ(ParseIso8601DateTime(u" 1900-01-01t06:00:45 ").value(), 2.25 + 45.0 / 86400);
  EXPECT_EQ(ParseIso8601DateTime(u"1900-01-01"), 2);
  // The day must exist in its month: 30 February yields no value instead of rolling over into
  // March.
  EXPECT_EQ(ParseIso8601DateTime(u"2023-02-30T00:00:00Z"), std::nullopt);
}

TEST(DocumentProperties, CustomValuesSurviveRepeatedSaves) {
  // Pairs of the stored value and the start of what follows name="P"> in the saved part. The
  // number 0.30000000000000004 needs all 17 digits, as fewer would read back as another double.
  // The year 1500 lies before the FILETIME epoch of 1601 and comes back as 1899-12-31, whereas
  // 1867 is kept. The ui4 value is 2 to the 32nd less 1, which a signed 32-bit number cannot hold.
  const std::pair<std::string, std::string> cases[] = {
      {"<i4>-7</i4>", "<vt:i4>-7</vt:i4>"},
      {"<r8>-3.14</r8>", "<vt:r8>-3.14</vt:r8>"},
      // Every digit that the number needs to read back as itself.
      {"<r8>0.30000000000000004</r8>", "<vt:r8>0.30000000000000004</vt:r8>"},
      {"<r8>1.0000000000000002E-300</r8>", "<vt:r8>1.0000000000000002E-300</vt:r8>"},
      {"<r8>100000</r8>", "<vt:r8>100000</vt:r8>"},
      // Each spelt as the file had it.
      {"<bool>1</bool>", "<vt:bool>1</vt:bool>"},
      {"<i4>+07</i4>", "<vt:i4>+07</vt:i4>"},
      {"<bool>false</bool>", "<vt:bool>false</vt:bool>"},
      {"<lpwstr>a_x000d_\nb</lpwstr>", "<vt:lpwstr>a&#13;&#10;b</vt:lpwstr>"},
      // A line feed alone, as in a real file, gains no CR.
      {"<lpwstr>line1\nline2</lpwstr>", "<vt:lpwstr>line1&#10;line2</vt:lpwstr>"},
      // Each in the element that the file spelt it with.
      {"<lpstr/>", "<vt:lpstr></vt:lpstr>"},
      {"<int>3</int>", "<vt:int>3</vt:int>"},
      {"<filetime>1867-03-09T16:30:00Z</filetime>", "<vt:filetime>1867-03-09T16:30:00Z</"},
      {"<filetime>1500-01-01T00:00:00Z</filetime>", "<vt:filetime>1899-12-31T00:00:00Z</"},
      // Also those of a narrower or a wider kind, and those beyond an i32.
      {"<i2>-3</i2>", "<vt:i2>-3</vt:i2>"},
      {"<ui1>255</ui1>", "<vt:ui1>255</vt:ui1>"},
      {"<ui4>4294967295</ui4>", "<vt:ui4>4294967295</vt:ui4>"},
      {"<i8>-5000000000</i8>", "<vt:i8>-5000000000</vt:i8>"},
      {"<r4>1.5</r4>", "<vt:r4>1.5</vt:r4>"},
      {"<cy>12.3400</cy>", "<vt:cy>12.3400</vt:cy>"},
      {"<decimal>0.1</decimal>", "<vt:decimal>0.1</vt:decimal>"},
      {"<error>0x80004005</error>", "<vt:error>0x80004005</vt:error>"},
      {"<clsid>{00000000-0000-0000-C000-000000000046}</clsid>",
       "<vt:clsid>{00000000-0000-0000-C000-000000000046}</vt:clsid>"},
  };
  for (const auto& [stored, expected] : cases) {
    // The second pass reads what the first one wrote, so a spelling that is saved well but read
    // back differently is caught too.
    EXPECT_THAT(Resave(Resave(WithCustomValue(stored))).TextOf(kCustom),
                HasSubstr(R"(name="P">)" + expected));
  }
}

// The part is read one property at a time; what looks like markup in a comment, an instruction, a
// quoted value or a section of text stays what it is.
TEST(DocumentProperties, ACustomOneIsReadWholeWhateverMarkupItHolds) {
  // The first case has a > and a /> inside a quoted value, which must not end the tag early, and
  // an i4 tag inside an instruction, which must not open an element. In the second, the closing
  // tag within CDATA is text and comes back escaped. In the third, a value of nothing but blanks
  // keeps both of them.
  const std::pair<std::string, std::string> cases[] = {
      {R"(<!-- <property name="Z"><i4>9</i4></property> --><?pi <i4>?>)"
       R"(<property name="A" x="1>2/>"><i4>1</i4></property>)",
       R"(name="A"><vt:i4>1</vt:i4></property></Properties>)"},
      {R"(<property name="E"/><property name="B"><lpwstr><![CDATA[</property>]]></lpwstr></property>)",
       R"(name="B"><vt:lpwstr>&lt;/property&gt;</vt:lpwstr></property></Properties>)"},
      {R"(<property name="C"><lpwstr>  </lpwstr></property>)", R"(name="C"><vt:lpwstr>  </)"},
  };
  for (const auto& [stored, expected] : cases) {
    EXPECT_THAT(Resave(WithProperties(PartKind::CustomProperties, kCustom, stored)).TextOf(kCustom),
                HasSubstr(expected));
  }
}

TEST(DocumentProperties, NumbersTheCustomOnesThatHaveAValue) {
  // B holds a blob, which is not kept, and takes no number: A gets 2, the first number given out,
  // and C gets 3. The two expected elements adjoin, which shows that nothing is written for B. C
  // keeps its link target beside its value.
  const auto saved = Resave(WithProperties(PartKind::CustomProperties, kCustom,
                                           R"(<property name="A"><i4>1</i4></property>
                                              <property name="B"><blob>AA==</blob></property>
                                              <property name="C" linkTarget="N"><i4>2</i4></property>)"));
  const std::string start = R"(<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" )";
  EXPECT_THAT(saved.TextOf(kCustom),
              HasSubstr(start + R"(pid="2" name="A"><vt:i4>1</vt:i4></property>)" + start +
                        R"(pid="3" name="C" linkTarget="N"><vt:i4>2</vt:i4></property></Prop)"));
  // NaN is no value to keep, and as it was the only property the whole part goes with it.
  EXPECT_FALSE(Resave(WithCustomValue("<r8>NaN</r8>")).parts.contains(kCustom));
}

// As a book has them after some were deleted: a number that one property has keeps it, a number
// taken twice or below the first is given anew after the highest.
TEST(DocumentProperties, KeepTheNumbersOfCustomOnesThatNoOtherHas) {
  // B alone has 3 and keeps it. Both A and C have 5, so neither keeps it, D's 1 is below the first
  // allowed number 2, and E has none. The highest number in the file is 5, so these four get 6, 7,
  // 8 and 9 in the order of the file.
  const auto saved = Resave(WithProperties(PartKind::CustomProperties, kCustom,
                                           R"(<property pid="5" name="A"><i4>1</i4></property>
                                              <property pid="3" name="B"><i4>2</i4></property>
                                              <property pid="5" name="C"><i4>3</i4></property>
                                              <property pid="1" name="D"><i4>4</i4></property>
                                              <property name="E"><i4>5</i4></property>)"));
  std::vector<std::string> numbers;
  const auto text = saved.TextOf(kCustom);
  // The raw string needs the delimiter re because the pattern itself contains a parenthesis
  // followed by a quote, which would end a plain one.
  const std::regex numbered(R"re(pid="(\d+)" name="(\w)")re");
  for (auto at = std::sregex_iterator(text.begin(), text.end(), numbered);
       at != std::sregex_iterator(); ++at) {
    // The name goes before the number, so that A6 stands for property A with number 6.
    numbers.push_back((*at)[2].str() + (*at)[1].str());
  }
  EXPECT_THAT(numbers, testing::ElementsAre("A6", "B3", "C7", "D8", "E9"));
}

TEST(SideParts, AreLeftOutWhenDamagedButStillRefusedWhenTooDeep) {
  const std::string itemProperties = "customXml/itemProps1.xml";
  // The first title is complete and only the second is left open, so the check below shows that
  // nothing read before the damage is kept.
  auto damaged = WithProperties(PartKind::CoreProperties, kCore, "<title>T</title><title>");
  damaged.Add(kWorkbookPart, PartKind::CustomXml, kFirstItem, "<a/>");
  damaged.Add(kFirstItem, PartKind::CustomXmlProps, itemProperties,
              "<d:datastoreItem d:itemID='{7BE20D2B-BE1E-4F85-98E9-7FDA81A22B9C}'>");
  damaged.Add(kWorkbookPart, PartKind::XmlMaps, "xl/xmlMaps.xml", "<MapInfo><Map ID='1'>");

  const auto saved = Resave(damaged);
  EXPECT_THAT(saved.TextOf(kCore), Not(HasSubstr("title")));
  EXPECT_EQ(ItemCount(saved), 1u);
  // The damaged properties did spell out an id, but in upper case. The lower-case pattern shows
  // that the item has been given a new one instead.
  EXPECT_THAT(saved.TextOf(kFirstItemProperties),
              testing::ContainsRegex(R"(ds:itemID="\{[-0-9a-f]{36}\}")"));
  EXPECT_TRUE(saved.Related(kWorkbookPart, PartKind::XmlMaps).empty());

  // This markup is well formed and 300 levels deep. Damage costs only the part, but excessive
  // depth fails the whole open, even in a side part.
  const auto deep =
      WithProperties(PartKind::CoreProperties, kCore, Repeated("<a>", 300) + Repeated("</a>", 300));
  EXPECT_EQ(ResultOf([&] { Open(deep); }), kLimitExceeded);
}

TEST(DocumentProperties, AThumbnailKeepsItsPictureAndItsType) {
  const auto resave = [](const Bytes& picture, const std::string& type, const std::string& name) {
    // The relationship type is the usual one for a thumbnail, while the content type and the name
    // are chosen by the case.
    auto package = MakePackage();
    package.Add("",
                {PartTypeOf(PartKind::Thumbnail).relationshipType, FromUtf8(type), FromUtf8(name)},
                picture);
    return Resave(package);
  };
  const auto metafile = Hex("d7 cd c6 9a 01 02");
  // The saved name comes from the content type and not from the stored name: preview.bin of type
  // image/x-wmf is saved as thumbnail.wmf. The bytes are unchanged.
  EXPECT_EQ(
      resave(metafile, "image/x-wmf", "docProps/preview.bin").parts.at("docProps/thumbnail.wmf"),
      metafile);
  const auto jpeg = Hex("ff d8 ff e0 00 10 4a 46 49 46");
  const auto saved = resave(jpeg, "image/jpeg", "docProps/thumbnail.jpeg");
  const auto name = saved.Related("", PartKind::Thumbnail).at(0);
  EXPECT_EQ(name, "docProps/thumbnail.jpeg");
  EXPECT_EQ(saved.parts.at(name), jpeg);
  EXPECT_EQ(saved.contentTypes.at(name), "image/jpeg");
}

// What the format keeps besides, in the texts that the file has for them, and empty elements.
TEST(DocumentProperties, KeepsTheOtherExtendedAndCoreOnesAsTheFileHasThem) {
  // These texts are ones that a conversion to numbers or flags would alter or drop: 007 must keep
  // its zeros, ScaleCrop its 0 where others say false, and a zero TotalTime must not count as
  // absent.
  const std::string app =
      "<DocSecurity>2</DocSecurity><ScaleCrop>0</ScaleCrop><LinksUpToDate>false</LinksUpToDate>"
      "<SharedDoc>true</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
      "<AppVersion>16.0300</AppVersion><Company/><TotalTime>0</TotalTime><Words>007</Words>"
      "<PresentationFormat>On-screen Show (4:3)</PresentationFormat><MMClips>0</MMClips>"
      "<CharactersWithSpaces>12</CharactersWithSpaces><HiddenSlides/>";
  const auto savedApp = Resave(WithProperties(PartKind::AppProperties, kApp, app)).TextOf(kApp);
  // Empty elements come back as a start and an end tag. Each element is looked for on its own, so
  // their order is not tested here.
  for (const char* element :
       {"<DocSecurity>2</DocSecurity>", "<ScaleCrop>0</ScaleCrop>",
        "<LinksUpToDate>false</LinksUpToDate>", "<SharedDoc>true</SharedDoc>",
        "<HyperlinksChanged>false</HyperlinksChanged>", "<AppVersion>16.0300</AppVersion>",
        "<Company></Company>", "<TotalTime>0</TotalTime>", "<Words>007</Words>",
        "<PresentationFormat>On-screen Show (4:3)</PresentationFormat>", "<MMClips>0</MMClips>",
        "<CharactersWithSpaces>12</CharactersWithSpaces>", "<HiddenSlides></HiddenSlides>"}) {
    EXPECT_THAT(savedApp, HasSubstr(element));
  }
  const std::string core =
      "<language>en-US</language><contentStatus/><creator/><title></title><version>2</version>";
  const auto savedCore =
      Resave(WithProperties(PartKind::CoreProperties, kCore, core)).TextOf(kCore);
  for (const char* element :
       {"<dc:language>en-US</dc:language>", "<cp:contentStatus></cp:contentStatus>",
        "<dc:creator></dc:creator>", "<dc:title></dc:title>", "<cp:version>2</cp:version>"}) {
    EXPECT_THAT(savedCore, HasSubstr(element));
  }
  // A book made here has none of them.
  const auto made = Resave(MakePackage());
  // Guards against writing defaults, which would make absent properties look as if the file had
  // set them.
  EXPECT_THAT(made.TextOf(kApp), Not(HasSubstr("DocSecurity")));
  EXPECT_THAT(made.TextOf(kCore), Not(HasSubstr("dc:title")));
}

}  // namespace
}  // namespace test
