// What a save costs of the markup that the host keeps as it was read: a part may hold a great many
// elements that the filter does not know, and a save writes them as they were.
#include <functional>

#include <gtest/gtest.h>

#include "host/vml/markup.h"
#include "host/xml/xml_tree.h"
#include "platform/result.h"
#include "sdk/results.h"
#include "tests/filter/vml/vml_fixture.h"
#include "tests/memory/counted_memory.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/round_trip.h"

namespace test {
namespace {

constexpr int kElements = 20'000;

/// Elements of no shape, each holding one more, before a button.
std::string ManyElements(const std::string& prefix) {
  const auto element = "<" + prefix + "d><" + prefix + "d></" + prefix + "d></" + prefix + "d>";
  std::string markup;
  for (int i = 0; i < kElements; ++i) markup += element;
  return markup;
}

// A save copied the rest of the drawing's part into a tree of its own, and that tree again to print
// the head of the part: some 290 bytes of each such element, where the saved package holds 22.
TEST(MarkupMemory, ASaveCopiesTheOtherElementsOfADrawingOneAtATime) {
  const CountedTrees counted;
  const auto package =
      PackageWithVml(ManyElements("o:") +
                     VmlShape(1025, "Button", "<x:Anchor>1, 15, 0, 2, 3, 15, 4, 16</x:Anchor>"));
  const auto book = Open(package);
  Package saved;
  const auto peak = PeakOf([&] { saved = Save(*book); });
  const SavedVml vml(saved);
  ASSERT_EQ(vml("count(/xml/o:d/o:d)"), std::to_string(kElements));
  ASSERT_EQ(vml("count(//v:shape)"), "1");
  EXPECT_LT(peak / kElements, 100u);
}

// A save copied the whole of a chart's tree to give its relationships their new ids, some 230 bytes
// of each such element.
TEST(MarkupMemory, ASaveWritesAChartWithoutACopyOfIt) {
  const std::string uri = "http://schemas.openxmlformats.org/drawingml/2006/chart";
  auto package = WithDrawing(Anchored(Frame(uri, "<c:chart xmlns:c=\"" + uri + "\" r:id=\"c\"/>")));
  AddPart(package, kDrawingPart, "c", "chart", "xl/charts/chart1.xml",
          "application/vnd.openxmlformats-officedocument.drawingml.chart+xml",
          "<c:chartSpace xmlns:c=\"" + uri + "\">" + ManyElements("c:") + "</c:chartSpace>");
  const CountedTrees counted;
  const auto book = Open(package);
  Package saved;
  const auto peak = PeakOf([&] { saved = Save(*book); });
  ASSERT_NE(saved.TextOf("xl/charts/chart1.xml").find("<c:d><c:d/></c:d></c:chartSpace>"),
            std::string::npos);
  EXPECT_LT(peak / kElements, 100u);
}

// A save copied the whole tree of a part that a drawing leads to, to give its relationships their
// new ids, and printed it into a buffer of the whole part: some 230 bytes of each such element.
TEST(MarkupMemory, ASaveWritesAPartThatADrawingLeadsToWithoutACopyOfIt) {
  const std::string microsoft = "http://schemas.microsoft.com/office/";
  const std::string part = "xl/webextensions/webextension1.xml";
  auto package = WithDrawing(Anchored(Frame(microsoft + "webextensions/webextension/2010/11",
                                            R"(<webextensionref r:id="addin"/>)")));
  AddPart(package, kDrawingPart, "addin", microsoft + "2011/relationships/webextension", part,
          "application/vnd.ms-office.webextension+xml",
          "<webextension" + kDrawingPrefixes + R"(><snapshot r:embed="shot"/>)" +
              ManyElements("a:") + "</webextension>");
  AddPart(package, part, "shot", "image", "xl/media/shot.png", "image/png", "picture");
  const CountedTrees counted;
  const auto book = Open(package);
  Package saved;
  const auto peak = PeakOf([&] { saved = Save(*book); });
  const auto text = saved.TextOf(part);
  ASSERT_NE(text.find(R"(<snapshot r:embed="rId1"/><a:d><a:d/></a:d>)"), std::string::npos);
  ASSERT_NE(text.find("<a:d><a:d/></a:d></webextension>"), std::string::npos);
  EXPECT_LT(peak / kElements, 100u);
}

// Each shape of a VML part kept a whole form of the shape as it was read, 1.2 KB, of which a save
// reads a few fields: 2.5 KB of each shape beside its markup, where it now takes some 1.8 KB.
TEST(MarkupMemory, AVmlShapeKeepsOfItsFormOnlyWhatASaveStartsFrom) {
  constexpr int kShapes = 2'000;
  std::string shapes;
  for (int i = 0; i < kShapes; ++i) {
    shapes += VmlShape(1025 + i, "Rect", "<x:Anchor>1, 15, 0, 2, 3, 15, 4, 16</x:Anchor>", "",
                       "style='position:absolute;width:60pt;height:20pt'");
  }
  const auto package = PackageWithVml(shapes);
  const CountedTrees counted;
  const auto tree = [&] {
    const auto before = LiveBytes();
    const auto document =
        host::ParseXml(ByteView(package.parts.at(kVmlPart)), host::XmlDetail::Verbatim);
    return LiveBytes() - before;
  }();
  const auto before = LiveBytes();
  const auto book = Open(package);
  ASSERT_EQ(ShapesOf(*book).size(), size_t{kShapes});
  EXPECT_LT((LiveBytes() - before - tree) / kShapes, 2'000u);
}

// The tree of a VML part held a node for each line break and indentation between its tags, and
// dropped it only once it was made: a node of 64 bytes for the few of the text, in a part that
// a writer indents as a matter of course.
TEST(MarkupMemory, TheIndentationOfAVmlPartTakesNoRoomInItsTree) {
  constexpr int kShapes = 2'000;
  // Eight runs of white space in each shape, and a text box whose run is kept.
  const std::string shape =
      "\n <v:shape id='_x0000_s1025' type='#_x0000_t202'>\n  <v:fill color2='#ffffe1'/>\n"
      "  <v:textbox><div><font>a</font> <font>b</font></div></v:textbox>\n"
      "  <x:ClientData ObjectType='Note'>\n   <x:Row>0</x:Row>\n   <x:Column>0</x:Column>\n"
      "  </x:ClientData>\n </v:shape>";
  constexpr int kSpaces = 8;
  const std::string flat =
      "<v:shape id='_x0000_s1025' type='#_x0000_t202'><v:fill color2='#ffffe1'/>"
      "<v:textbox><div><font>a</font> <font>b</font></div></v:textbox>"
      "<x:ClientData ObjectType='Note'><x:Row>0</x:Row><x:Column>0</x:Column>"
      "</x:ClientData></v:shape>";
  const auto held = [](const std::string& shapes) {
    const auto before = LiveBytes();
    const auto document = host::ParseVml(BytesOf(Vml(Repeated(shapes, kShapes))));
    EXPECT_EQ(host::ToMarkup(document.document_element().first_child().child("v:textbox")),
              "<v:textbox><div><font>a</font> <font>b</font></div></v:textbox>");
    return LiveBytes() - before;
  };
  const CountedTrees counted;
  const auto indented = held(shape);
  const auto unindented = held(flat);
  EXPECT_LT((indented - std::min(indented, unindented)) / (kShapes * kSpaces), 8u);
}

// The texts of a part are nodes as large as its elements, but the count that bounds the tree left
// them out: markup of elements that each hold a short text took 16 times its size.
TEST(MarkupMemory, ATreeOfShortTextsIsRefusedAndOneOfRealDensityRead) {
  constexpr int kTexts = 400'000;
  const auto texts = "<r>" + Repeated("<d>1</d>", kTexts) + "</r>";
  EXPECT_EQ(ResultOf([&] { host::ParseXml(BytesOf(texts)); }), kLimitExceeded);
  // The values of a chart's cache, with as little text to each node as real charts have or less.
  std::string cache = "<c:numCache xmlns:c=\"u\">";
  for (int i = 0; i < kTexts / 4; ++i) {
    cache +=
        "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + std::to_string(i % 10) + "</c:v></c:pt>";
  }
  cache += "</c:numCache>";
  EXPECT_EQ(host::ParseXml(BytesOf(cache)).document_element().last_child().child_value("c:v"),
            std::string("9"));
}

const std::string kChartUri = "http://schemas.openxmlformats.org/drawingml/2006/chart";
const std::string kChartPart = "xl/charts/chart1.xml";

Package WithChart(const std::string& elements) {
  auto package = WithDrawing(
      Anchored(Frame(kChartUri, "<c:chart xmlns:c=\"" + kChartUri + "\" r:id=\"c\"/>")));
  AddPart(package, kDrawingPart, "c", "chart", kChartPart,
          "application/vnd.openxmlformats-officedocument.drawingml.chart+xml",
          "<c:chartSpace xmlns:c=\"" + kChartUri + "\">" + elements + "</c:chartSpace>");
  return package;
}

Package WithAppProperties(const std::string& elements) {
  auto package = MakePackage();
  package.Add("", PartKind::AppProperties, "docProps/app.xml",
              "<Properties>" + elements + "</Properties>");
  return package;
}

// An open read a part into a buffer that grows by doubling, and gave the tree a view of it, which
// the tree copied: the text two or three times over beside the tree, and the VML part a third
// time, repaired. The properties of the application and a drawing were read through a list of
// each element's children as well.
TEST(MarkupMemory, AnOpenHoldsTheTextOfAPartOnceBesideItsTree) {
  struct Case {
    const char* part;
    std::string name;
    std::function<Package(const std::string&)> packageWith;
    std::string prefix;
    host::XmlDetail detail = host::XmlDetail::Content;
  };
  const Case cases[] = {
      {"a VML drawing", kVmlPart, [](const std::string& shapes) { return PackageWithVml(shapes); },
       "o:", host::XmlDetail::Verbatim},
      {"a chart", kChartPart, WithChart, "c:"},
      {"a drawing", kDrawingPart,
       [](const std::string& elements) { return WithDrawing(elements + Anchored(Sp("S"))); },
       "xdr:"},
      {"the application's properties", "docProps/app.xml", WithAppProperties, ""},
  };
  const CountedTrees counted;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    const auto package = c.packageWith(ManyElements(c.prefix));
    const auto& text = package.parts.at(c.name);
    const auto tree =
        PeakOf([&] { const auto document = host::ParseXml(ByteView(text), c.detail); });
    const auto few = c.packageWith("");
    const auto rest = PeakOf([&] { const auto book = Open(few); });
    const auto peak = PeakOf([&] { const auto book = Open(package); });
    // What the open takes beyond the tree of the part, and beyond a book without those elements.
    const auto beyond = peak - std::min(peak, tree + rest);
    EXPECT_LT(beyond / kElements, 4u) << text.size() / kElements << " bytes of text an element";
  }
}

}  // namespace
}  // namespace test
