// What an empty sheet, a name, the lists of the styles part and the custom properties cost a book
// that is opened and saved.
#include <cstdlib>
#include <functional>
#include <new>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "filter/core/biff12/record_types.h"
#include "platform/text.h"
#include "sdk/document_properties.h"
#include "sdk/names.h"
#include "sdk/styles.h"
#include "tests/memory/counted_memory.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

constexpr int kSheets = 2'000;

Package EmptySheets() {
  WorkbookFixture workbook;
  workbook.sheets.resize(kSheets);
  for (int i = 0; i < kSheets; ++i) workbook.sheets[i].name = u"S" + IntToText(i + 1);
  return MakePackage(workbook);
}

TEST(SheetMemory, AnEmptySheetHoldsNoRoomForFormulas) {
  const auto package = EmptySheets();
  const auto held = LiveBytes();
  const auto book = Open(package);
  ASSERT_EQ(book->SheetCount(), kSheets);
  // Some 3 KB of services that every sheet has, but not the lists of a sheet's formulas.
  EXPECT_LT((LiveBytes() - held) / kSheets, 3'200u);
}

TEST(SheetMemory, ASaveMakesNoServicesThatASheetLacks) {
  const auto book = Open(EmptySheets());
  ASSERT_EQ(book->SheetCount(), kSheets);

  const auto held = LiveBytes();
  {
    const auto saved = Save(*book);
    ASSERT_EQ(Unzip(saved.ToZip()).count("xl/worksheets/sheet2000.bin"), 1u);
  }
  // What the save held is gone but what it made of the model: services for what the sheets lack.
  EXPECT_LT((LiveBytes() - held) / kSheets, 1'500u);
}

// Names with a short formula each, and a comment on one in a hundred.
class NameMemory : public testing::Test {
 protected:
  // Just past a power of two, where a list that grows by doubling holds the most room it does not
  // use.
  static constexpr int kNames = 16'500;

  static Package ManyNames() {
    WorkbookFixture workbook;
    for (int i = 0; i < kNames; ++i) {
      auto record =
          Record{BrtName}.U32(0).U8(0).I32(-1).Text(u"N" + IntToText(i)).Formula("1e0500");
      if (i % 100 == 0) {
        record.Text(u"a comment");
      } else {
        record.NoText();
      }
      workbook.afterSheets.push_back(std::move(record));
    }
    return MakePackage(workbook);
  }
};

// The names wait for their formulas until the whole part is read: as their records, not as names,
// which the host then holds a second time.
TEST_F(NameMemory, ANameIsHeldInAFewWordsAndOnce) {
  const auto package = ManyNames();
  const auto held = LiveBytes();
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  const auto& names = book->Get<INames>();
  ASSERT_EQ(names.Count(), kNames);
  EXPECT_EQ(names.At(100).comment, u"a comment");
  EXPECT_EQ(names.At(kNames - 1).formula.size(), 1u);
  // The record is some 40 bytes; a name of the host with a list of tokens, strings of its own for
  // its rare fields, and a map of texts in capitals beside it took some 700.
  EXPECT_LT((LiveBytes() - held) / kNames, 150u);
  EXPECT_LT(peak / kNames, 300u);
}

TEST_F(NameMemory, ASaveWritesTheNamesWithoutCopiesOfThem) {
  const auto book = Open(ManyNames());
  size_t parts = 0;
  const auto peak = PeakOf([&] { parts = Save(*book).ToZip().size(); });
  ASSERT_GT(parts, 0u);
  // A record of each name with copies of its texts and formula, and a map of all texts, took 520.
  EXPECT_LT(peak / kNames, 260u);
}

// Most formats name one of a few borders, but a part may list many more, each in some 50 bytes.
TEST(StyleMemory, BordersWaitForTheirFormatsAsTheirRecords) {
  constexpr int kBorders = 20'000;
  WorkbookFixture workbook;
  for (int i = 0; i < kBorders; ++i) {
    workbook.styles.push_back(Record{BrtBorder, Hex("00 0100")}.Zeros(48));
  }
  const auto package = MakePackage(workbook);
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  ASSERT_TRUE(book);
  // Decoded, they took over 1 KB each, in a list that grew by doubling.
  EXPECT_LT(peak / kBorders, 200u);
}

// A part may list many more differential formats than anything uses, each in a few bytes.
class DxfMemory : public testing::Test {
 protected:
  static constexpr int kDxfs = 16'500;

  static Package ManyDxfs() {
    WorkbookFixture workbook;
    workbook.styles.push_back(Record{BrtBeginDXFs}.U32(kDxfs));
    for (int i = 0; i < kDxfs; ++i) workbook.styles.push_back(DxfRecord({{28, "01"}}));
    workbook.styles.push_back(Record{BrtEndDXFs});
    return MakePackage(workbook);
  }
};

TEST_F(DxfMemory, TheListWaitsAsItsRecords) {
  const auto package = ManyDxfs();
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  ASSERT_EQ(book->Get<IStyles>().ListedDxfs().Size(), size_t{kDxfs});
  // Decoded, each took some 1 KB in the reader's list, and as much again in the book's.
  EXPECT_LT(peak / kDxfs, 200u);
}

TEST_F(DxfMemory, ASaveWritesTheListWithoutDecodingItWhole) {
  const auto book = Open(ManyDxfs());
  Package saved;
  const auto peak = PeakOf([&] { saved = Save(*book); });
  ASSERT_EQ(AllOf(saved.RecordsOf(kStylesPart), BrtDXF).size(), size_t{kDxfs});
  // The list of the save held a decoded copy of each, and a map of their records.
  EXPECT_LT(peak / kDxfs, 150u);
}

// A file may repeat a style many times over; the book keeps one, but each waited for the XFs as a
// style with a whole format of its own.
TEST(StyleMemory, StylesWaitForTheirFormatsAsTheirRecords) {
  constexpr int kStyles = 16'500;
  WorkbookFixture workbook;
  workbook.styles.push_back(Record{BrtBeginStyles}.U32(kStyles));
  for (int i = 0; i < kStyles; ++i)
    workbook.styles.push_back(StyleRecord(0, 1, 0, u"Normal", 0xFF));
  workbook.styles.push_back(Record{BrtEndStyles});
  const auto package = MakePackage(workbook);
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  ASSERT_EQ(book->Get<IStyles>().Style(0).name, u"Normal");
  EXPECT_LT(peak / kStyles, 200u);
}

// The book keeps each hidden style, and each style of another name, and each took a whole format
// of its own, which is many times its record.
TEST(StyleMemory, StylesKeptApartShareTheFormatOfTheirXf) {
  constexpr int kStyles = 16'500;
  constexpr u32 kBuiltIn = 1;
  constexpr u32 kHiddenBuiltIn = 3;
  const struct {
    const char* what;
    std::function<Record(int)> style;
  } cases[] = {
      {"hidden copies", [](int) { return StyleRecord(0, kHiddenBuiltIn, 0, u"Normal", 0xFF); }},
      {"distinct names", [](int i) { return StyleRecord(0, 0, 0, u"s" + IntToText(i), 0xFF); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkbookFixture workbook;
    workbook.styles.push_back(Record{BrtBeginStyles}.U32(kStyles + 1));
    workbook.styles.push_back(StyleRecord(0, kBuiltIn, 0, u"Normal", 0xFF));
    for (int i = 0; i < kStyles; ++i) workbook.styles.push_back(c.style(i));
    workbook.styles.push_back(Record{BrtEndStyles});
    const auto package = MakePackage(workbook);
    std::unique_ptr<host::Book> book;
    const auto peak = PeakOf([&] { book = Open(package); });
    ASSERT_EQ(book->Get<IStyles>().StyleCount(), u32{kStyles + 1});
    EXPECT_LT(peak / kStyles, 400u);
  }
}

// A book may hold hundreds of thousands of custom properties, each some 100 bytes of its part.
class PropertyMemory : public testing::Test {
 protected:
  static constexpr int kProperties = 16'500;

  void SetUp() override { book_ = Open(MakePackage()); }

  void LoadProperties() {
    auto& properties = book_->Get<IDocumentProperties>();
    for (int i = 0; i < kProperties; ++i) {
      KAttributes property;
      property.Add(PropertyId::Name, u"p" + IntToText(i));
      property.Add(PropertyId::Value, 1);
      property.Add(PropertyId::ValueElement, WStr(u"i4"));
      property.Add(PropertyId::ValueText, WStr(u"1"));
      property.Add(PropertyId::Number, i + 2);
      properties.LoadCustomProperty(property);
    }
  }

  std::unique_ptr<host::Book> book_;
};

// The XML trees take their memory from malloc; this counts them while it lives, which must span
// the life of every tree that it counts.
class CountedTrees {
 public:
  CountedTrees() {
    pugi::set_memory_management_functions(
        [](size_t size) { return ::operator new(size, std::nothrow); },
        [](void* memory) { ::operator delete(memory); });
  }
  ~CountedTrees() { pugi::set_memory_management_functions(std::malloc, std::free); }
};

TEST_F(PropertyMemory, TheOpenReadsThePartOnePropertyAtATime) {
  std::string part = "<Properties>";
  for (int i = 0; i < kProperties; ++i) {
    part += R"(<property pid=")" + std::to_string(i + 2) + R"(" name="p)" + std::to_string(i) +
            R"("><i4>1</i4></property>)";
  }
  auto package = MakePackage();
  package.Add("", PartKind::CustomProperties, "docProps/custom.xml", part + "</Properties>");
  const CountedTrees counted;
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  ASSERT_TRUE(book);
  book.reset();
  // A tree of the whole part took some 200 bytes more for each than the book holds of it.
  EXPECT_LT(peak / kProperties, 600u);
}

TEST_F(PropertyMemory, TheBookHoldsAPropertyWithoutRoomToSpare) {
  const auto held = LiveBytes();
  LoadProperties();
  // The link that the book adds to one that has none took a list of twice the room.
  EXPECT_LT((LiveBytes() - held) / kProperties, 400u);
}

TEST_F(PropertyMemory, ASaveWritesThemOneAtATime) {
  LoadProperties();
  Package saved;
  const auto peak = PeakOf([&] { saved = Save(*book_); });
  ASSERT_NE(saved.TextOf("docProps/custom.xml").find("name=\"p16499\""), std::string::npos);
  // A copy of each, in a list that grew by doubling, took over 300 bytes more.
  EXPECT_LT(peak / kProperties, 400u);
}

}  // namespace
}  // namespace test
