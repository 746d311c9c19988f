/*
 * Checks errors and data types that cells hold through rich values. The helpers build the parts as
 * text and the cells as binary records, and link them by index from cell to metadata to value.
 * Tests then open the package, read the cells with ValueAt and often save again to compare the
 * parts. The data type tests add one more step, in which the rich value holds the number of an
 * entity and the entity that of its type. The same helpers write both the input and the expected
 * output, so their spelling must match that of a save.
 */
#include "host/application/application.h"
#include "host/application/book_file.h"
#include "sdk/cells.h"
#include "sdk/data_types.h"
#include "sdk/strings.h"
#include "tests/filter/xmlparts/xml_parts_fixture.h"
#include "tests/support/cell_fixture.h"

namespace test {
namespace {

const std::string kStructuresPart = "xl/richData/rdrichvaluestructure.xml";
const std::string kValuesPart = "xl/richData/rdrichvalue.xml";
const std::string kTypesPart = "xl/dataTypes/dataTypes.xml";
const std::string kEntitiesPart = "xl/dataTypes/dataTypeEntitys.xml";
const std::string kRichData = "http://schemas.microsoft.com/office/spreadsheetml/2017/richdata";
const std::string kDataTypes = kSuite + "/officeDocument/2020/datatype";

// The byte stored in the error cells here. Where the rich value behind a cell cannot be used, this
// byte decides and the cell reads as kClassicError.
constexpr u8 kValueError = 0x0F;
const CellValue kClassicError = ErrorValue{ErrorCode::Value};

using Elements = std::vector<std::string>;

// The count attribute is the number of strings passed in, so a string with extra markup in it
// still counts as one element.
std::string Part(const std::string& root, const std::string& uri, const Elements& elements) {
  auto part =
      '<' + root + " xmlns=\"" + uri + "\" count=\"" + std::to_string(elements.size()) + "\">";
  for (const auto& element : elements) part += element;
  return part + "</" + root + '>';
}

/// A key is its name, a space and its type.
std::string Structure(const std::string& type, const Elements& keys) {
  auto markup = "<s t=\"" + type + "\">";
  for (const auto& key : keys) {
    // The type must be a single letter: of the nine characters of "subType i", the first seven are
    // the name and the last is the type.
    markup += "<k n=\"" + key.substr(0, key.size() - 2) + "\" t=\"" + key.back() + "\"/>";
  }
  return markup + "</s>";
}

std::string Texts(const Elements& texts) {
  std::string markup;
  // An empty text becomes v without content, so a value can be left blank while those after it
  // keep their positions.
  for (const auto& text : texts) markup += text.empty() ? "<v/>" : "<v>" + text + "</v>";
  return markup;
}

// The structure is a zero-based index into the list of structures; its texts follow the order of
// that structure's keys.
std::string Value(int structure, const Elements& texts) {
  return "<rv s=\"" + std::to_string(structure) + "\">" + Texts(texts) + "</rv>";
}

/// In the first row, the error cell of column n has the n-th value.
Records ErrorCells(size_t count) {
  Records cells;
  for (u32 i = 0; i < count; ++i) {
    // The number is one-based and belongs to the cell record that comes next, so the two must stay
    // in this order.
    cells.push_back(Record{BrtValueMeta}.U32(i + 1));
    cells.push_back(CellRecord(BrtCellError, i).U8(kValueError));
  }
  return cells;
}

// Gives every rich value its own chain of metadata. For the third cell, BrtValueMeta holds 3,
// which picks the BrtMdb of index 2; that one holds 2 for the BrtEndRichValueBlock, which in turn
// holds 2 for the third value.
Package WithRichValues(const Elements& structures, const Elements& values, const Records& cells) {
  const auto count = static_cast<u32>(values.size());
  Records metadata{Record{BrtMdtinfo}.U32(0).U32(0).Text(u"XLRICHVALUE"),
                   Record{BrtBeginEsfmd}.U32(count).Text(u"XLRICHVALUE")};
  // Kept apart from the first list so that one loop can fill both: all the rich value blocks have
  // to stand before BrtEndEsfmd, and all the BrtMdb records after BrtBeginEsmdb.
  Records blocks{{BrtEndEsfmd}, Record{BrtBeginEsmdb}.U32(count).U32(0)};
  for (u32 i = 0; i < count; ++i) {
    metadata.push_back(Record{BrtEndRichValueBlock}.U32(0).U32(i));
    blocks.push_back(Record{BrtMdb}.U32(1).U32(1).U32(i));
  }
  auto package = PackageWithCells({.cells = Records{RowHeader(0)} + cells});
  package.Add(kWorkbookPart, PartKind::Metadata, kMetadataPart, metadata + blocks);
  package.Add(kWorkbookPart, PartKind::RichValueStructure, kStructuresPart,
              Part("rvStructures", kRichData, structures));
  package.Add(kWorkbookPart, PartKind::RichValue, kValuesPart, Part("rvData", kRichData, values));
  return package;
}

CellValue ValueAt(IBook& book, i32 column) {
  return book.Sheet(0).Get<ICells>().FindCell({0, column}).value().value;
}

const auto kCalc = Structure("_error", {"errorType i", "subType i"});
// The keys are in alphabetical order, so the texts of a spill are its column offset, error type,
// row offset and cause. The 8 in second place is the type.
const auto kSpill = Structure("_error", {"colOffset i", "errorType i", "rwOffset i", "subType i"});

TEST(RichValues, ErrorsKeepTheirIdentityAndEqualOnesShareAValue) {
  const Elements structures = {Structure("_yq_error", {"errorType i"}), kCalc,
                               Structure("_error", {"errorType i", "propagated b"}),
                               Structure("_error", {"errorType i", "field s"})};
  const Elements values = {Value(0, {"4"}), Value(1, {"13", "3"}), Value(2, {"8", "1"}),
                           Value(3, {"12", "0"}), Value(1, {"13", "7"})};
  // Five cells have a value each. Column 8 points at the second value again, and column 9 has an
  // error byte without metadata.
  const auto cells =
      ErrorCells(values.size()) + Records{Record{BrtValueMeta}.U32(2),
                                          CellRecord(BrtCellError, 8).U8(kValueError),
                                          CellRecord(BrtCellError, 9).U8(kValueError)};
  const auto book = Open(WithRichValues(structures, values, cells));
  EXPECT_EQ(ValueAt(*book, 0), CellValue(ErrorValue{ErrorCode::Blocked}));
  EXPECT_EQ(ValueAt(*book, 1), CellValue(ErrorValue{ErrorCode::Calc, 3}));
  EXPECT_EQ(ValueAt(*book, 2), CellValue(ErrorValue{ErrorCode::Spill, 0, true}));

  const auto saved = Save(*book);
  EXPECT_EQ(MarkupOf(saved, kStructuresPart), Part("rvStructures", kRichData, structures));
  EXPECT_EQ(MarkupOf(saved, kValuesPart), Part("rvData", kRichData, values));
  // The saved numbers are again 1 to 5 and then 2: column 8 still shares the value of column 1,
  // and column 9 has gained none.
  EXPECT_EQ(AllOf(CellsOf(saved), BrtValueMeta), AllOf(cells, BrtValueMeta));
  // This error differs from that of column 1 only in its cause, 7 instead of 3, so the two must
  // not become one.
  EXPECT_EQ(ValueAt(*Open(saved), 4), CellValue(ErrorValue{ErrorCode::Calc, 7}));
}

TEST(RichValues, CausesThatNoVersionNamesYetAndTheNamesOfFieldsAreKept) {
  const Elements structures = {kCalc, kSpill, Structure("_error", {"errorType i", "field s"})};
  const Elements values = {Value(0, {"13", "12"}), Value(1, {"0", "8", "0", "9"}),
                           Value(2, {"12", "Price"}), Value(1, {"0", "8", "0", "256"})};
  const auto book = Open(WithRichValues(structures, values, ErrorCells(values.size())));
  EXPECT_EQ(ValueAt(*book, 0), CellValue(ErrorValue{ErrorCode::Calc, 12}));
  EXPECT_EQ(ValueAt(*book, 1), CellValue(ErrorValue{ErrorCode::Spill, 9}));
  // The error holds only a reference to the field's name; the text itself is in the book's
  // strings.
  const auto field = std::get<ErrorValue>(ValueAt(*book, 2)).field;
  EXPECT_EQ(book->Get<IStrings>().String(field).text, u"Price");
  // Beyond what the model holds.
  EXPECT_EQ(ValueAt(*book, 3), CellValue(ErrorValue{ErrorCode::Spill}));

  const auto saved = Save(*book);
  EXPECT_EQ(MarkupOf(saved, kStructuresPart), Part("rvStructures", kRichData, structures));
  // The cause of 256 was not taken into the model, so the last value is saved with 0 in its place.
  // The others return as they were.
  EXPECT_EQ(
      MarkupOf(saved, kValuesPart),
      Part("rvData", kRichData, {values[0], values[1], values[2], Value(1, {"0", "8", "0", "0"})}));
}

TEST(RichValues, ABlockedSpillKeepsItsSizeWithoutTakingTheCells) {
  // Column offset 2, type 8, row offset 3 and cause 1. Counted from the cell at row 0 and column
  // 0, this gives rows 0 to 3 and columns 0 to 2, although the record of the array formula covers
  // the one cell only.
  const Elements values = {Value(0, {"2", "8", "3", "1"})};
  const Records cells = {
      Record{BrtValueMeta}.U32(1),
      CellRecord(BrtFmlaError, 0).U8(kValueError).U16(0).Formula("01 00000000", "00000000"),
      Record{BrtArrFmla}.Rfx(0, 0, 0, 0).U8(0).Formula("1e 0100")};
  const auto book = Open(WithRichValues({kSpill}, values, cells));
  EXPECT_EQ(book->Sheet(0).Get<ICells>().FindCell({0, 0})->group->SpillRange(),
            (CellRange{0, 3, 0, 2}));
  const auto saved = Save(*book);
  EXPECT_EQ(MarkupOf(saved, kValuesPart), Part("rvData", kRichData, values));
  // The record still covers the single cell, so the size of the blocked spill is saved in the rich
  // value alone.
  EXPECT_EQ(FirstOf(CellsOf(saved), BrtArrFmla), cells.back());
}

TEST(RichValues, WhatIsMalformedKeepsItsPlaceAndLeavesTheClassicError) {
  const Elements structures = {Structure("_error", {"errorType i", "subType d"}),
                               Structure("_linkedentity", {"errorType i"}),
                               Structure("_error", {"errorType i", "errorType i"}), kCalc};
  // In turn: a key of the wrong type, a structure of another name, a key given twice, a structure
  // index past the end, a missing text, NaN and a number too large. Then comes 4294967309, which
  // is 2 to the 32nd plus 13 and would pass for type 13 if it were cut to 32 bits.
  const Elements values = {Value(0, {"13", "1"}),     Value(1, {"13"}),
                           Value(2, {"13", "13"}),    Value(9, {"13", "1"}),
                           Value(3, {"13"}),          Value(3, {"13", "NaN"}),
                           Value(3, {"13", "1e300"}), Value(3, {"4294967309", "1"}),
                           Value(3, {"12.5", "8"})};
  const auto book = Open(WithRichValues(structures, values, ErrorCells(values.size())));
  for (i32 column = 0; column < 8; ++column)
    EXPECT_EQ(ValueAt(*book, column), kClassicError) << column;
  // The last value is sound and still reaches the ninth cell, so the unusable ones before it have
  // not shifted the numbering. Its type 12.5 is rounded to 13, the number of Calc.
  EXPECT_EQ(ValueAt(*book, 8), CellValue(ErrorValue{ErrorCode::Calc, 8}));

  // An unclosed element at the end makes the whole structures part unusable, including the sound
  // structure in front of it.
  const auto damaged =
      Open(WithRichValues({kCalc + "<s>"}, {Value(0, {"13", "1"})}, ErrorCells(1)));
  EXPECT_EQ(ValueAt(*damaged, 0), kClassicError);
}

std::string DataTypeOf(const std::string& provider) {
  // The two groups hold four keys, of types s, d, i and b. An entity lists its values in this
  // order straight across the groups. The provider is the one thing that callers vary.
  return R"(<dataType version="2" dataTypeName="City" dataTypeId="7" providerName=")" + provider +
         R"(" providerId="p"><groups count="2"><g name="A" count="2"><k n="name" t="s" d="Name"/>)"
         R"(<k n="area" t="d" nf="0.0" showInAutoComplete="0"/></g><g name="B" count="2">)"
         R"(<k n="people" t="i" showInCardView="0"/><k n="port" t="b"/></g></groups></dataType>)";
}

std::string Entity(int type, const std::string& key, const Elements& texts) {
  // The count is always 4, the number of keys in DataTypeOf, even when fewer texts are given.
  return "<dataTypeEntity s=\"" + std::to_string(type) + "\" entityKey=\"" + key +
         "\" count=\"4\">" + Texts(texts) + "</dataTypeEntity>";
}

/// The cell of column n holds the n-th entity.
Package WithEntities(const Elements& types, const Elements& entities) {
  Elements values;
  // The second text of each value is the one-based number of an entity, so the first cell holds 1.
  for (size_t i = 1; i <= entities.size(); ++i)
    values.push_back(Value(0, {"2", std::to_string(i)}));
  auto package = WithRichValues({Structure("_error", {"errorType i", "yqdt i"})}, values,
                                ErrorCells(values.size()));
  package.Add(kWorkbookPart, PartKind::DataTypes, kTypesPart, Part("dataTypes", kDataTypes, types));
  package.Add(kWorkbookPart, PartKind::DataTypeEntitys, kEntitiesPart,
              Part("dataTypeEntitys", kDataTypes, entities));
  return package;
}

TEST(DataTypes, CellsKeepTheirEntitiesAndEqualOnesBecomeOne) {
  // The third text is 2 to the 53rd plus 1, which a double cannot hold, so it survives only if
  // integers are never passed through one.
  const Elements oslo = {"Oslo", "454.5", "9007199254740993", "1"};
  const auto bare = Entity(0, "b", {"B", "", "", "0"});
  // The first two entities name different types, 1 and 0, yet those types are equal. The entities
  // can be seen as equal only once the types have become one, and the result refers to type 0.
  const auto saved = Resave(WithEntities({DataTypeOf("Atlas"), DataTypeOf("Atlas")},
                                         {Entity(1, "o", oslo), Entity(0, "o", oslo), bare}));
  EXPECT_EQ(MarkupOf(saved, kTypesPart), Part("dataTypes", kDataTypes, {DataTypeOf("Atlas")}));
  EXPECT_EQ(MarkupOf(saved, kEntitiesPart),
            Part("dataTypeEntitys", kDataTypes, {Entity(0, "o", oslo), bare}));

  const auto book = Open(saved);
  // After the merge both cells have the same value, while the third cell has to follow its entity
  // from the third place to the second.
  EXPECT_EQ(ValueAt(*book, 0), ValueAt(*book, 1));
  const auto entity = std::get<DataTypeValue>(ValueAt(*book, 2)).entity;
  EXPECT_EQ(book->Get<IDataTypes>().EntityAt(entity).key, u"b");
}

// A key's flags may be spelt as words; an absent one is on.
TEST(DataTypes, KeysTakeTheirFlagsInEitherSpelling) {
  auto type = DataTypeOf("Atlas");
  // The second pair also changes the meaning, from off to on, so the flag found on can only come
  // from the word.
  for (const auto& [from, to] :
       {std::pair{"showInAutoComplete=\"0\"", "showInAutoComplete=\"false\""},
        std::pair{"showInCardView=\"0\"", "showInCardView=\"true\""}}) {
    type.replace(type.find(from), std::string(from).size(), to);
  }
  const auto book = Open(WithEntities({type}, {Entity(0, "b", {"B", "", "", "0"})}));
  const auto& groups = book->Get<IDataTypes>().DataTypeAt(0).groups;
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_FALSE(groups[0].keys[1].showInAutoComplete);
  // This key has no such attribute, which shows the default.
  EXPECT_TRUE(groups[0].keys[1].showInCardView);
  EXPECT_TRUE(groups[1].keys[0].showInCardView);
}

TEST(DataTypes, AnEntityThatCannotBeTakenLeavesAnErrorAndKeepsItsPlace) {
  const Elements sound = {"N", "1", "-2.9", "true"};
  // The id 7 becomes 4294967303, which is 2 to the 32nd plus 7 and would look like 7 again if cut
  // to 32 bits.
  auto beyond = DataTypeOf("Atlas");
  beyond.replace(beyond.find("\"7\""), 3, "\"4294967303\"");
  // The first five entities fail in turn by their type, which shares its name and id with the
  // first but has another provider, by a type whose id is out of range, by an empty key, by too
  // few values, and by 1e30, which no 64-bit integer can hold.
  const auto book =
      Open(WithEntities({DataTypeOf("Atlas"), DataTypeOf("Rival"), beyond},
                        {Entity(1, "rival", sound), Entity(2, "stray", sound), Entity(0, "", sound),
                         Entity(0, "short", {"N"}), Entity(0, "huge", {"N", "1", "1e30", "1"}),
                         Entity(0, "k", sound)}));
  for (i32 column = 0; column < 5; ++column)
    EXPECT_EQ(ValueAt(*book, column), kClassicError) << column;
  const auto entity = std::get<DataTypeValue>(ValueAt(*book, 5)).entity;
  // The integer field drops the fraction, so -2.9 becomes -2 and not -3. The word true gives false
  // here, whereas a key's flags do accept words.
  EXPECT_EQ(book->Get<IDataTypes>().EntityAt(entity).values,
            (std::vector<FieldValue>{WStr(u"N"), 1.0, i64{-2}, false}));
}

/// Notes the events of an open.
class NotingSink : public host::EventSink {
 public:
  explicit NotingSink(const IBook& book) : EventSink(SharedApplication(), book) {}

  HRESULT FireEvent(FilterEvent event, i64 parameter, VARIANT* value) override {
    // Noted before it is passed on, so an event is recorded whatever the base class returns.
    events.push_back(event);
    return EventSink::FireEvent(event, parameter, value);
  }

  std::vector<FilterEvent> events;
};

TEST(DataTypes, AnOpenAnnouncesThemOnce) {
  for (const bool hasTypes : {false, true}) {
    host::Book book;
    const auto sink = MakeCom<NotingSink>(book);
    // The package with a type has no entities and no cells that use one, so the type alone must
    // cause the event.
    const auto package = hasTypes ? WithEntities({DataTypeOf("Atlas")}, {}) : MakePackage();
    host::BookFile(SharedApplication(), book, sink).Open(FilterMedium::OfPath(FileOf(package)));
    EXPECT_EQ(std::ranges::count(sink->events, FilterEvent::DataTypesFound), hasTypes ? 1 : 0);
  }
}

}  // namespace
}  // namespace test
