// What a save costs of the markup that the host keeps as it was read: a part may hold a great many
// elements that the filter does not know, and a save writes them as they were.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace test
