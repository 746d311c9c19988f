/*
 * Builds conditional format records byte by byte, opens them in a package, saves the book and
 * compares the records that come out with those that went in. Standard and ExtendedRule make the
 * rules of the two record forms, both through AddFields; BlockOf and ExtendedBlockOf put them into
 * blocks and count them. Resaved runs the trip from stored records to saved ones, while other
 * tests open the book and look at its IConditionalFormats, or add formats there and save. The
 * order in which fields are written is the file layout, so a change in a helper moves the bytes of
 * the tests that use it.
 */
#include <set>

#include <gmock/gmock.h>

#include "sdk/conditional_formats.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

// The formulas are hex text grouped by spaces; the groups have no meaning of their own. This one
// comes to 7 bytes.
constexpr auto kCellAbove = "4c ffff0f00 00c0";
// As the first formula of a standard rule this makes the rule an extended one on saving. As a
// third formula it comes back in the standard record as it was.
constexpr auto kOtherSheet = "5a 0000 01000000 0100";
constexpr auto kDeleted = "5c 0000 00000000 0000";
constexpr auto kOtherId = "ffeeddcc bbaa9988 77665544 33221100";
constexpr auto kId = "00112233 44556677 8899aabb ccddeeff";

// The fields of a rule for either record form. Many cases fill them by position, so {1, 0, 2,
// 0x02, {...}} sets type, template, parameter, flags and formulas, and a member moved or put in
// between would change those cases without an error. The defaults, with kFormulaOne added, are
// what a host's ExpressionCondition is saved as.
struct Rule {
  u32 type = 2;
  u32 ruleTemplate = 1;
  u32 parameter = 0;
  u32 flags = 0;
  std::vector<std::string_view> formulas{};
  /// None where the record has no text.
  std::optional<WStrView> text{};
  u32 priority = 1;
  // An index into the list of formats that belongs to the record's form, so 0 in a standard rule
  // and 0 in an extended one are different formats.
  u32 format = kNone;
  // Written by ExtendedRule alone; a standard rule is tied to an id by a BrtCFRuleExt in its
  // content.
  std::string_view id = kId;
  /// As the file's writer gave them, in place of those of the formulas.
  std::vector<u32> formulaSizes{};
  std::array<u32, 2> reserved{};
  u32 extendedReserved = 0;
  /// In front of each formula of the extended record.
  u32 formulaFlags = 2;
  /// After the id of the extended record; 0 where the id stands for nothing.
  u32 idWord = 1;
  /// Of the extended record's header, beside those that say what it holds.
  u32 headerBits = 0;
};

// Writes the part that both record forms share and returns the same record, so that a caller can
// chain what follows. The order differs from that of Rule: format and priority come before the
// parameter, and the reserved words stand between the parameter and the flags.
Record& AddFields(Record& record, const Rule& rule) {
  record.U32(rule.type).U32(rule.ruleTemplate).U32(rule.format).U32(rule.priority);
  record.U32(rule.parameter).U32(rule.reserved[0]).U32(rule.reserved[1]).U16(rule.flags);
  // Three sizes are written however many formulas there are, with 0 for those that are absent. One
  // kCellAbove gives 7, 0, 0.
  for (size_t i = 0; i < 3; ++i) {
    // Given sizes win by position, and the rest still come from the formulas. With {13, 9} and two
    // formulas the words are 13, 9, 0, though kCellAbove, the second, has 7 bytes.
    if (i < rule.formulaSizes.size()) {
      record.U32(rule.formulaSizes[i]);
    } else {
      record.U32(i < rule.formulas.size() ? Hex(rule.formulas[i]).size() : 0);
    }
  }
  return record;
}

// Starts a record of the extended kind, whose formulas stand in front of its fields. For one
// kCellAbove the words are 4, 1, 2, 7, 0 and then the 7 bytes; without formulas the header is the
// single word 0, with no count after it. The headerBits are added in both cases.
Record WithHeader(u16 type, const std::vector<std::string_view>& formulas, u32 formulaFlags = 2,
                  u32 headerBits = 0) {
  auto record = Record{type}.U32((formulas.empty() ? 0 : 4) | headerBits);
  if (!formulas.empty()) record.U32(formulas.size());
  for (const auto formula : formulas) {
    record.U32(formulaFlags).U32(Hex(formula).size()).U32(0).Raw(formula);
  }
  return record;
}

// The text comes before the formulas, and the content, such as a colour scale, lies between the
// record and its end.
Records Standard(const Rule& rule, const Records& content = {}) {
  Record record{BrtBeginCFRule};
  AddFields(record, rule);
  // A text field is written either way, because an absent text and an empty one are different
  // bytes and the cases tell them apart.
  rule.text ? record.Text(*rule.text) : record.NoText();
  for (const auto formula : rule.formulas) record.Formula(formula);
  return Records{record} + content + Records{{BrtEndCFRule}};
}

// One range follows the count of ranges: rows 1 to lastRow of column 2, counted from 0, so C2:C10
// by default. The word for the pivot table is a u32 and not a bool so that a case can pass a value
// such as 0x10.
Records BlockOf(const Records& rules, u32 lastRow = 9, u32 ofPivotTable = false) {
  // Counting the rules here lets callers join several with + without keeping a number in step.
  // Records nested in a rule do not add to it.
  const auto count = AllOf(rules, BrtBeginCFRule).size();
  return Records{Record{BrtBeginConditionalFormatting}
                     .U32(count)
                     .U32(ofPivotTable)
                     .U32(1)
                     .Rfx(1, lastRow, 2, 2)} +
         rules + Records{{BrtEndConditionalFormatting}};
}

// Wraps the records as one group. The same wrapper serves whole extended blocks, the id inside a
// standard data bar rule and the extended list of formats.
Records Future(const Records& records) {
  return Records{Record{BrtFRTBegin}.U32(0x0E02)} + records + Records{{BrtFRTEnd}};
}

// Here the formulas go in front of the shared fields and the id after them, unlike in Standard.
Records ExtendedRule(const Rule& rule, const Records& content = {}) {
  auto record = WithHeader(BrtBeginCFRule14, rule.formulas, rule.formulaFlags, rule.headerBits);
  AddFields(record, rule).U32(rule.extendedReserved).Raw(rule.id).U32(rule.idWord);
  // The text field exists for template 8 alone. For other templates the record therefore ends with
  // the 16 bytes of the id and the 4 of idWord, which is where a test below looks for the id.
  if (rule.ruleTemplate == 8) rule.text ? record.Text(*rule.text) : record.NoText();
  return Records{record} + content + Records{{BrtEndCFRule14}};
}

/// `rangeFlags` say how the ranges follow the edits of others; writers usually give 2.
Records ExtendedBlockOf(const Records& rules, u32 rangeFlags = 2, u32 headerBits = 0,
                        u32 ofPivotTable = false) {
  // The 2 in the header says that ranges follow: one list, its flags, and in it one range. That
  // range is C2:C10, the same cells as the default of BlockOf, so the two kinds of block can be
  // tested side by side.
  auto begin = Record{BrtBeginConditionalFormatting14}.U32(2 | headerBits).U32(1).U32(rangeFlags);
  begin.U32(1).Rfx(1, 9, 2, 2).U32(AllOf(rules, BrtBeginCFRule14).size()).U32(ofPivotTable);
  return Future(Records{{BrtBeginConditionalFormattings}, begin} + rules +
                Records{{BrtEndConditionalFormatting14}, {BrtEndConditionalFormattings}});
}

Records Extended(const Rule& rule, const Records& content = {}) {
  return ExtendedBlockOf(ExtendedRule(rule, content));
}

// A threshold of a colour scale, data bar or icon set, written as Cfvo for the standard form and
// Cfvo14 for the extended one.
struct Value {
  u32 type;
  double number = 0;
  std::string_view formula{};
  bool ofIcon = false;
  bool greaterOrEqual = false;

  // Writes the formula's size but not its bytes, since Cfvo puts these after the fields and Cfvo14
  // in front of them. The result refers to the record passed in, often a temporary, so it has to
  // be copied within the same expression, as both callers do.
  Record& AddTo(Record&& record) const {
    return record.U32(type).F64(number).U32(ofIcon).U32(greaterOrEqual).U32(Hex(formula).size());
  }
};

Record Cfvo(const Value& value) {
  Record record = value.AddTo(Record{BrtCFVO});
  return value.formula.empty() ? record : record.Formula(value.formula);
}

Record Cfvo14(const Value& value, u32 formulaFlags = 2) {
  // Without a formula the header must still be there, as a word of 0.
  return value.AddTo(value.formula.empty() ? WithHeader(BrtCFVO14, {})
                                           : WithHeader(BrtCFVO14, {value.formula}, formulaFlags));
}

// Red, green and blue get the same level, so a test can tell by the value which record a colour
// came from: Gray(3) reads back as 0x030303. The extended type has one more word in front, its
// header.
Record Gray(u32 level, u16 type = BrtColor) {
  Record record{type};
  if (type == BrtColor14) record.U32(0);
  return record.Raw("05 00 0000").U8(level).U8(level).U8(level).U8(0xFF);
}

// The records go into the first sheet. The second sheet and the reference to sheet 1 are there for
// formulas such as kOtherSheet.
Package PackageWith(const Records& records, const Records& styles = {}) {
  return MakePackage({.sheets = {{.after = records}, {.name = u"Limits"}},
                      .afterSheets = ReferenceToSheet(1),
                      .styles = styles});
}

/// The first standard block that is saved, and the extended ones.
Records Resaved(const Records& stored) {
  // The result has the standard block first and the extended ones after it, whatever their places
  // in the sheet, so the records a test compares with must be in that order too. A second standard
  // block is not in the result; tests that need it take the records of the sheet themselves.
  const auto sheet = Resave(PackageWith(stored)).RecordsOf(kSheetPart);
  const auto extended = Block(sheet, BrtBeginConditionalFormattings, BrtEndConditionalFormattings);
  // Future puts the wrapper back, as the block is cut out from inside it. With nothing extended it
  // is left off, or an empty wrapper would follow and no standard case would compare equal.
  return Block(sheet, BrtBeginConditionalFormatting, BrtEndConditionalFormatting) +
         (extended.empty() ? extended : Future(extended));
}

// Returns a copy. The block must exist and hold a rule, as front() of an empty list is undefined.
KCondFmtRule FirstRule(const host::Book& book, size_t block = 0) {
  return book.Sheet(0).Get<IConditionalFormats>().At(block).rules.front();
}

TEST(ConditionalFormats, StandardRulesComeBackAsTheyWere) {
  // Positional cases read as type, template, parameter, flags, formulas, text: {2, 8, 3, 0,
  // {kCellAbove}, u"end"} has template 8, parameter 3 and no flags. Odd values, such as sizes that
  // do not fit the formulas or bits without a setting, have to be kept by the reader, since
  // nothing else could bring them back.
  const Records cases[] = {
      Standard({1, 0, 2, 0x02, {kFormulaOne, kCellAbove}}),
      Standard({1, 0, 3, 0, {kDeleted}}),
      Standard({2, 1, 0, 0, {kCellAbove}}),
      Standard({2, 0, 0, 0, {kCellAbove}}),
      Standard({1, 1, 5, 0, {kFormulaOne}}),
      Standard({.type = 1,
                .parameter = 1,
                .formulas = {kFormulaOne, kCellAbove},
                .formulaSizes = {13, 9}}),
      Standard({2, 8, 3, 0, {kCellAbove}, u"end"}),
      // Contains the empty text, which every cell does, and a text rule without its text.
      Standard({2, 8, 0, 0, {kCellAbove}, u""}),
      Standard({2, 8, 0, 0, {kCellAbove}}),
      Standard({2, 11, 0, 0, {kCellAbove}}),
      Standard({2, 16, 6, 0, {kCellAbove}}),
      Standard({2, 25, 2, 0x04}),
      Standard({2, 30}),
      Standard({2, 7}),
      Standard({2, 27}),
      Standard({5, 5, 10, 0x18}),
      // The bits that no setting of the kind stands for, as a file had them.
      Standard({2, 1, 0, 0xFFED, {kCellAbove}}),
      Standard({5, 5, 10, 0x8016}),
      // What a file's writer put in the words that no setting uses, and a third formula.
      Standard({.formulas = {kFormulaOne}, .reserved = {0x01, 0x10000000}}),
      Standard({1, 0, 1, 0, {kFormulaOne, kCellAbove, kOtherSheet}}),
      // The parameter of rules that have none: a formula, blanks, duplicates and a colour scale.
      Standard({2, 1, 3, 0, {kCellAbove}}),
      Standard({2, 11, 0x8001, 0, {kCellAbove}}),
      Standard({2, 27, 1}),
      Standard({3, 2, 4},
               {{BrtBeginColorScale}, Cfvo({2}), Cfvo({3}), Gray(1), Gray(2), {BrtEndColorScale}}),
      Standard({3, 2}, {{BrtBeginColorScale},
                        Cfvo({2}),
                        Cfvo({7, 0, kFormulaOne}),
                        Gray(1),
                        Gray(2),
                        {BrtEndColorScale}}),
      Standard({3, 2}, {{BrtBeginColorScale},
                        Cfvo({1, -0.5}),
                        Cfvo({5, 50}),
                        Cfvo({3}),
                        Gray(1),
                        Gray(2),
                        Gray(3),
                        {BrtEndColorScale}}),
      Standard({6, 4}, {Record{BrtBeginIconSet}.U32(2).U16(6),
                        Cfvo({4, 0, {}, true, true}),
                        Cfvo({1, 5, {}, true, false}),
                        Cfvo({1, 0, "44 01000000 0100", true, true}),
                        {BrtEndIconSet}}),
      // A number that the file gave as a formula marked volatile as well.
      Standard({6, 4}, {Record{BrtBeginIconSet}.U32(2).U16(6),
                        Cfvo({4, 0, {}, true, true}),
                        Cfvo({1, 5, "19 01 0000  1e 0500", true, false}),
                        Cfvo({1, 7, {}, true, true}),
                        {BrtEndIconSet}}),
      // Excel fills the bits above those of the settings.
      Standard({6, 4}, {Record{BrtBeginIconSet}.U32(0).U16(0x38),
                        Cfvo({4, 0, {}, true, true}),
                        Cfvo({4, 33, {}, true, true}),
                        Cfvo({4, 67, {}, true, true}),
                        {BrtEndIconSet}}),
  };
  // Each rule has a block to itself, so its priority 1 meets no other rule's.
  for (const auto& rule : cases) EXPECT_EQ(Resaved(BlockOf(rule)), BlockOf(rule));
  // Of a pivot table, also as other programs spell it.
  for (const u32 word : {1u, 0x10u}) {
    // The 9 is the default last row, spelled out to reach the word after it. A word of 0x10 has to
    // come back as 0x10 and not as 1.
    const auto ofPivotTable = BlockOf(Standard({2, 1, 0, 0, {kCellAbove}}), 9, word);
    EXPECT_EQ(Resaved(ofPivotTable), ofPivotTable) << word;
  }
}

TEST(ConditionalFormats, ExtendedRulesComeBackAsTheyWere) {
  const auto threshold = Cfvo14({1, -0.8, {}, true, true});
  const auto icon = [](u32 set, u32 index) { return Record{BrtCFIcon}.U32(0).U32(set).U32(index); };
  // Where a case joins a standard block and an extended one, the second rule has priority 2,
  // because a priority that an earlier block has taken would be replaced and the bytes would
  // differ.
  const Records cases[] = {
      Extended({1, 0, 1, 0, {kFormulaOne, kOtherSheet}}),
      Extended({2, 8, 1, 0, {kFormulaOne, kCellAbove}}),
      Extended({2, 8, 0, 0, {kOtherSheet}, u""}),
      Extended({.formulas = {kDeleted}}),
      Extended({.formulas = {kDeleted}, .reserved = {0x80, 0x01}, .extendedReserved = 0x8001}),
      Extended({1, 0, 1, 0, {kFormulaOne, kCellAbove, kOtherSheet}}),
      // Words in front of the formulas that are not the usual ones.
      Extended(
          {.type = 1, .parameter = 1, .formulas = {kFormulaOne, kOtherSheet}, .formulaFlags = 0}),
      Extended({.formulas = {kOtherSheet}, .formulaFlags = 0x8003}),
      // The flags of the block's list of ranges, as a file had them.
      ExtendedBlockOf(ExtendedRule({.formulas = {kOtherSheet}}), 0),
      ExtendedBlockOf(ExtendedRule({.formulas = {kOtherSheet}}), 0x0B),
      // The bits of the headers that say nothing of what the records hold.
      ExtendedBlockOf(ExtendedRule({.formulas = {kOtherSheet}, .headerBits = 0x80000000}), 2,
                      0x80000000),
      ExtendedBlockOf(ExtendedRule({.formulas = {kOtherSheet}, .headerBits = 0x100})),
      // Of a pivot table, alone and beside a standard block of the same cells, each block with
      // its own word.
      ExtendedBlockOf(ExtendedRule({.formulas = {kOtherSheet}}), 2, 0, 1),
      BlockOf(Standard({.formulas = {kFormulaOne}}), 9, 0x10) +
          ExtendedBlockOf(ExtendedRule({.formulas = {kOtherSheet}, .priority = 2}), 2, 0, 1),
      BlockOf(Standard({.formulas = {kFormulaOne}}), 9, 1) +
          ExtendedBlockOf(ExtendedRule({.formulas = {kOtherSheet}, .priority = 2})),
      // An id that stands for nothing, as some writers leave it.
      Extended({.formulas = {kOtherSheet}, .id = kOtherId, .idWord = 0}),
      Extended(
          {.formulas = {kOtherSheet}, .id = "00000000 00000000 00000000 00000000", .idWord = 0}),
      Extended({6, 4}, {Record{BrtBeginIconSet14}.U32(0).U32(17).U16(4),
                        threshold,
                        threshold,
                        threshold,
                        {BrtEndIconSet14}}),
      Extended({6, 4}, {Record{BrtBeginIconSet14}.U32(0).U32(0).U16(1),
                        threshold,
                        threshold,
                        threshold,
                        icon(6, 2),
                        icon(kNone, kNone),
                        icon(19, 4),
                        {BrtEndIconSet14}}),
      Extended({6, 4}, {Record{BrtBeginIconSet14}.U32(0).U32(0).U16(0x7A),
                        threshold,
                        threshold,
                        threshold,
                        {BrtEndIconSet14}}),
      Extended({3, 2}, {Record{BrtBeginColorScale14}.U32(0),
                        Cfvo14({2}),
                        Cfvo14({1, 0, kOtherSheet}),
                        Gray(1, BrtColor14),
                        Gray(2, BrtColor14),
                        {BrtEndColorScale14}}),
      // A value's formula behind a word that is not the usual one.
      Extended({3, 2}, {Record{BrtBeginColorScale14}.U32(0),
                        Cfvo14({2}),
                        Cfvo14({1, 0, kOtherSheet}, 0),
                        Gray(1, BrtColor14),
                        Gray(2, BrtColor14),
                        {BrtEndColorScale14}}),
      Extended({4, 3}, {Record{BrtBeginDatabar14}.U32(0).Raw("00 64 01 00 02 0400"),
                        Cfvo14({8}),
                        Cfvo14({7, 0, kOtherSheet}),
                        Gray(1, BrtColor14),
                        Gray(2, BrtColor14),
                        {BrtEndDatabar14}}),
      Extended({4, 3}, {Record{BrtBeginDatabar14}.U32(0).Raw("00 64 01 00 02 f480"),
                        Cfvo14({8}),
                        Cfvo14({7, 0, kOtherSheet}),
                        Gray(1, BrtColor14),
                        Gray(2, BrtColor14),
                        {BrtEndDatabar14}}),
  };
  // The cases bring their own blocks, so none is added here.
  for (const auto& block : cases) EXPECT_EQ(Resaved(block), block);
}

// Of the three standard rules only the plain one can stay. The one with kOtherSheet and the one
// with icon set 17 move to the extended form, where they join two rules that were stored with the
// same id.
TEST(ConditionalFormats, WhatOlderReadersCannotTakeBecomesAnExtendedRuleWithAnIdOfItsOwn) {
  const auto plain = Standard({.formulas = {kFormulaOne}});
  const auto threshold = Cfvo({1, 5, {}, true, true});
  const auto stars =
      Standard({6, 4}, {Record{BrtBeginIconSet}.U32(17).U16(0), threshold, {BrtEndIconSet}});
  // Both extended rules take the default kId, so at least one of them needs a new id on the way.
  const auto saved = Resaved(BlockOf(Standard({.formulas = {kOtherSheet}}) + plain + stars) +
                             ExtendedBlockOf(ExtendedRule({.formulas = {kFormulaOne}}) +
                                             ExtendedRule({.formulas = {kFormulaOne}})));
  EXPECT_EQ(Block(saved, BrtBeginConditionalFormatting, BrtEndConditionalFormatting),
            BlockOf(plain));

  std::set<Bytes> ids;
  for (const auto& rule : AllOf(saved, BrtBeginCFRule14)) {
    // The last 20 bytes are the id and, after it, the word of 4 bytes that is left out here. This
    // holds because none of these rules has template 8, whose text would follow.
    ids.emplace(rule.body.end() - 20, rule.body.end() - 4);
  }
  // The set drops duplicates, so 4 means that the two moved rules and the two stored ones all
  // differ.
  EXPECT_EQ(ids.size(), 4u);
}

// The standard rule names kId in a BrtCFRuleExt, and the extended rule with that id carries the
// rest of the bar. The extension has no priority of its own, only kNone. A rule with another id
// stands beside it in the extended block and has to survive as a rule.
TEST(ConditionalFormats, ADataBarAndItsExtensionAreOneRule) {
  const Records bar = {
      Record{BrtBeginDatabar}.Raw("05 5f 00"), Cfvo({2}), Cfvo({4, 80}), Gray(1), {BrtEndDatabar}};
  const auto stored =
      BlockOf(Standard({4, 3}, bar + Future({Record{BrtCFRuleExt}.U32(0).Raw(kId)}))) +
      ExtendedBlockOf(
          ExtendedRule({.type = 4, .ruleTemplate = 0, .priority = kNone, .headerBits = 0x80000000},
                       {Record{BrtBeginDatabar14}.U32(0).Raw("05 5f 00 02 01 0d00"),
                        Cfvo14({8}),
                        Cfvo14({4, 80}),
                        Gray(2, BrtColor14),
                        Gray(3, BrtColor14),
                        Gray(4, BrtColor14),
                        Gray(5, BrtColor14),
                        {BrtEndDatabar14}}) +
              ExtendedRule({.formulas = {kOtherSheet}, .priority = 2, .id = kOtherId}),
          0x0B);
  const auto book = Open(PackageWith(stored));
  // A count of 1 means that the extended block added none of its own: its second rule went to the
  // bar's block as well.
  ASSERT_EQ(book->Sheet(0).Get<IConditionalFormats>().Count(), 1u);
  const auto rule = FirstRule(*book);
  const auto* dataBar = rule.As<KCondFmtDataBar>();
  ASSERT_NE(dataBar, nullptr);
  const auto& read = *dataBar;
  EXPECT_TRUE(read.hideValue && !read.gradient);
  EXPECT_EQ(read.axis, BarAxis::Middle);
  // The fill is the Gray(1) of the standard record. Of the extension's colours, the second is the
  // negative fill and the fourth the axis, hence 3 and 5.
  EXPECT_EQ(read.fillColor, XlsbColor::Rgb(0x010101));
  EXPECT_EQ(read.negativeFillColor, XlsbColor::Rgb(0x030303));
  EXPECT_EQ(read.axisColor, XlsbColor::Rgb(0x050505));
  // What was read as one rule is split again on saving, with the same ids and the block's range
  // flags 0x0B.
  EXPECT_EQ(Resaved(stored), stored);
}

// The host has each block once it ends, so an extension takes its bar's block back from it: here
// the extensions of the bars of two blocks, in one extended block, each of its own axis colour.
TEST(ConditionalFormats, AnExtensionFindsItsBarInAnyEarlierBlock) {
  const Records bar = {
      Record{BrtBeginDatabar}.Raw("05 5f 00"), Cfvo({2}), Cfvo({4, 80}), Gray(1), {BrtEndDatabar}};
  // The last row differs between the two blocks, 9 and 19, so they cover different cells.
  const auto standard = [&](std::string_view id, u32 lastRow) {
    return BlockOf(Standard({4, 3}, bar + Future({Record{BrtCFRuleExt}.U32(0).Raw(id)})), lastRow);
  };
  const auto extension = [](std::string_view id, u8 axis) {
    return ExtendedRule(
        {.type = 4, .ruleTemplate = 0, .priority = kNone, .id = id, .headerBits = 0x80000000},
        {Record{BrtBeginDatabar14}.U32(0).Raw("05 5f 00 02 01 0d00"),
         Cfvo14({8}),
         Cfvo14({4, 80}),
         Gray(2, BrtColor14),
         Gray(3, BrtColor14),
         Gray(4, BrtColor14),
         Gray(axis, BrtColor14),
         {BrtEndDatabar14}});
  };
  // The extensions come in the opposite order to their bars, so matching them by position would
  // swap the axis colours 5 and 6.
  const auto book = Open(PackageWith(standard(kId, 9) + standard(kOtherId, 19) +
                                     ExtendedBlockOf(extension(kOtherId, 6) + extension(kId, 5))));
  const auto& formats = book->Sheet(0).Get<IConditionalFormats>();
  // The extended block must not appear as a third one.
  ASSERT_EQ(formats.Count(), 2u);
  for (const auto& [block, axis] : {std::pair{0u, 0x050505u}, {1u, 0x060606u}}) {
    const auto rule = formats.At(block).rules.at(0);
    ASSERT_TRUE(rule.Is<KCondFmtDataBar>());
    EXPECT_EQ(rule.As<KCondFmtDataBar>()->axisColor, XlsbColor::Rgb(axis)) << block;
    EXPECT_EQ(rule.As<KCondFmtDataBar>()->negativeFillColor, XlsbColor::Rgb(0x030303)) << block;
  }
}

// A macro sheet has to be read and saved with the same conditional formats and validations as a
// worksheet.
TEST(ConditionalFormats, AndValidationsOfAMacroSheetComeBackToIt) {
  const auto rules = BlockOf(Standard({1, 0, 2, 0x02, {kFormulaOne, kCellAbove}}));
  const Records validations = {Record{BrtBeginDVals}.U16(0).U32(0).U32(0).U32(0).U32(1),
                               Record{BrtDVal}
                                   .U32(0x00080083)
                                   .U32(1)
                                   .Rfx(0, 9, 1, 1)
                                   .Text(u"Stop")
                                   .NoText()
                                   .NoText()
                                   .Text(u"Type")
                                   .Formula("17 0300 7900 2c00 6e00")
                                   .Formula({}),
                               {BrtEndDVals}};
  const Records sheet = Records{{BrtBeginSheet}, {BrtBeginSheetData}, {BrtEndSheetData}} + rules +
                        validations + Records{{BrtEndSheet}};
  auto package = MakePackage();
  // Add returns the id of the new part's relation to the workbook, which the second sheet entry
  // below has to name for the sheet to be found.
  const auto macro = package.Add(kWorkbookPart, PartKind::MacroSheet, "xl/m.bin", sheet);
  const Records entries = {Record{BrtBundleSh}.U32(0).U32(1).Text(u"rId1").Text(u"Sheet1"),
                           Record{BrtBundleSh}.U32(0).U32(2).Text(macro).Text(u"Macro")};
  package.Set(kWorkbookPart, Records{{BrtBeginBook}, {BrtBeginBundleShs}} + entries +
                                 Records{{BrtEndBundleShs}, {BrtEndBook}});

  // The part is saved under a path of its own and not as xl/m.bin.
  const auto saved = Resave(package).RecordsOf("xl/macrosheets/sheet1.bin");
  EXPECT_EQ(Block(saved, BrtBeginConditionalFormatting, BrtEndConditionalFormatting), rules);
  EXPECT_EQ(Block(saved, BrtBeginDVals, BrtEndDVals), validations);
}

// Both rules have format 0, but the standard list holds a bold font there and the extended list an
// italic one. A reader or writer that used one list for both would give the two rules the same
// font.
TEST(ConditionalFormats, EachFormOfRuleHasItsOwnListOfFormats) {
  const auto styles =
      Records{Record{BrtBeginDXFs}.U32(1), DxfRecord({{25, "bc02"}}), {BrtEndDXFs}} +
      Future({Record{BrtBeginDxF14s}.U32(0).U32(1),
              DxfRecord({{28, "01"}}, BrtDxf14),
              {BrtEndDxf14s}});
  const auto stored = BlockOf(Standard({.formulas = {kFormulaOne}, .format = 0})) +
                      Extended({.formulas = {kOtherSheet}, .priority = 2, .format = 0});
  // The book is saved and opened again before the check, so the indexes that the writer gives are
  // tested along with the reading.
  const auto book = Open(Resave(PackageWith(stored, styles)));
  const auto standard = FirstRule(*book).format;
  const auto extended = FirstRule(*book, 1).format;
  // The formats are reached through pointers, which must be set before the fonts are read.
  ASSERT_TRUE(standard && extended);
  const auto& first = standard->font;
  const auto& second = extended->font;
  EXPECT_TRUE(first.bold && !first.italic);
  EXPECT_TRUE(second.italic && !second.bold);
}

// The two formats look alike but are spelled differently, so they must not be merged. The third
// rule shares format 1 with the second, and no third record may come of it.
TEST(ConditionalFormats, KeepTheirFormatsAsTheFileSpelledThem) {
  // Only a colour, which means a solid fill; the same with its pattern; the same twice.
  constexpr auto kRed = "05 ff 0000 ff0000ff";
  const Records dxfs = {DxfRecord({{2, kRed}}), DxfRecord({{0, "01"}, {2, kRed}})};
  const Records styles = Records{Record{BrtBeginDXFs}.U32(2)} + dxfs + Records{{BrtEndDXFs}};
  const auto stored = BlockOf(Standard({.formulas = {kFormulaOne}, .format = 0}) +
                              Standard({.formulas = {kFormulaOne}, .format = 1}) +
                              Standard({.formulas = {kFormulaOne}, .format = 1}));
  EXPECT_EQ(AllOf(Resave(PackageWith(stored, styles)).RecordsOf(kStylesPart), BrtDXF), dxfs);
}

TEST(ConditionalFormats, ARuleDoesNotTakeThePriorityOfAnEarlierBlocksRule) {
  const auto rule = [](u32 priority) {
    return Standard({.formulas = {kFormulaOne}, .priority = priority});
  };
  // The first block takes 1 and 5. In the second block 1 is taken, so that rule gets 6, one past
  // the highest, while 2 is free and stays.
  const auto book = Open(PackageWith(BlockOf(rule(1) + rule(5)) + BlockOf(rule(1) + rule(2))));
  const auto& formats = book->Sheet(0).Get<IConditionalFormats>();
  const auto rules = formats.At(formats.Count() - 1).rules;
  EXPECT_EQ(rules.at(0).priority, 6u);
  EXPECT_EQ(rules.at(1).priority, 2u);
}

TEST(ConditionalFormats, APriorityBeyondWhatTheRecordHoldsIsSavedAsTheLowest) {
  constexpr u32 kLowest = 0x7FFFFFFF;
  const auto rule = [](u32 priority) {
    return Standard({.formulas = {kFormulaOne}, .priority = priority});
  };
  const auto book = Open(MakePackage());
  // The range is the default one of BlockOf, so the saved block can be compared with it whole.
  book->Sheet(0).Get<IConditionalFormats>().Add(
      {{{1, 9, 2, 2}}, {{.kind = ExpressionCondition{{IntegerToken{1}}}, .priority = kNone}}});
  EXPECT_EQ(Block(Save(*book).RecordsOf(kSheetPart), BrtBeginConditionalFormatting,
                  BrtEndConditionalFormatting),
            BlockOf(rule(kLowest)));

  // The second takes the next priority after the first's.
  const auto saved = Resave(PackageWith(BlockOf(rule(kLowest)) + BlockOf(rule(kLowest))));
  // Resaved would show the first block alone, so the rules are taken from the whole sheet. The
  // second rule's priority is past the limit in the book and comes back to kLowest in the file.
  EXPECT_EQ(AllOf(saved.RecordsOf(kSheetPart), BrtBeginCFRule),
            AllOf(BlockOf(rule(kLowest)) + BlockOf(rule(kLowest)), BrtBeginCFRule));
}

TEST(ConditionalFormats, AreSavedForWhatOfTheirRangesIsOnTheGrid) {
  const auto book = Open(MakePackage());
  const KCondFmtRule rule{ExpressionCondition{{IntegerToken{1}}}};
  auto& formats = book->Sheet(0).Get<IConditionalFormats>();
  // Rows count from 0, so kRowCount is the first row below the grid and this format has no cell on
  // it. Were it saved, it would be the block found below.
  formats.Add({{{kRowCount, kRowCount, 2, 2}}, {rule}});
  // Starts on the grid and is cut at kLastRow.
  formats.Add({{{1, kRowCount, 2, 2}}, {rule}});
  EXPECT_EQ(Block(Save(*book).RecordsOf(kSheetPart), BrtBeginConditionalFormatting,
                  BrtEndConditionalFormatting),
            BlockOf(Standard({.formulas = {kFormulaOne}}), kLastRow));
}

TEST(ConditionalFormats, WhatMakesNoSenseIsDroppedOrBroughtIntoBounds) {
  const auto plain = Standard({.formulas = {kFormulaOne}});
  // Three blocks go in and the last one comes out first. The range of the first ends below the
  // grid, and in a file this drops the block instead of cutting it as for formats that the host
  // adds. The second loses both rules, one for its type 9 and one for its missing priority, and a
  // block without rules is not saved.
  EXPECT_EQ(Resaved(BlockOf(plain, kRowCount) +
                    BlockOf(Standard({9}) + Standard({.priority = kNone})) + BlockOf(plain)),
            BlockOf(plain));

  const auto scale = [](const Records& content) {
    return BlockOf(
        Standard({3, 2}, Records{{BrtBeginColorScale}} + content + Records{{BrtEndColorScale}}));
  };
  const Records colors = {Gray(1), Gray(2), Gray(3)};
  // Four values and four colours go in and the first three of each remain. Of the values, -3 is
  // raised to 0, 150 is lowered to 100, and the formula ff, which cannot be read, is replaced by
  // 1c 0f.
  EXPECT_EQ(Resaved(scale(Records{Cfvo({5, -3}), Cfvo({7, 0, "ff"}), Cfvo({4, 150}), Cfvo({3})} +
                          colors + Records{Gray(4)})),
            scale(Records{Cfvo({5, 0}), Cfvo({7, 0, "1c 0f"}), Cfvo({4, 100})} + colors));
}

}  // namespace
}  // namespace test
