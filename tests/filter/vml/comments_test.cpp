/*
 * Checks that the notes of a sheet come through opening and saving unharmed, though each is split
 * between a record in the comments part and a box in the VML part, joined by their cell. Small
 * builders make the records and the boxes, which go into a package that is opened or resaved.
 * Tests that edit do so through IComments on the open book. Saved text is compared record by
 * record, and saved boxes are queried by XPath through SavedVml. Each test builds its own package
 * or book, so none depends on another.
 */
#include "sdk/comments.h"

#include <set>

#include "platform/text.h"
#include "sdk/results.h"
#include "sdk/styles.h"
#include "tests/filter/vml/vml_fixture.h"
#include "tests/support/styles_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;

const std::string kCommentsPart = "xl/comments1.bin";

// The author is an index, from zero, into the list given to CommentsPart, and the range covers one
// cell. Neither is checked, so a test can name an author or a row that does not exist.
Record Begin(u32 author, u32 row, u32 column) {
  return Record{BrtBeginComment}.U32(author).Rfx(row, row, column, column).Zeros(16);
}

// The leading 1 is the flag that runs follow. Each run gives its first character and the index of
// its font in the styles part, so the default puts the whole text in font 0.
Record Text(WStrView text, const std::vector<std::pair<u16, u16>>& runs = {{0, 0}}) {
  auto record = Record{BrtCommentText}.U8(1).Text(text).U32(runs.size());
  for (const auto& run : runs) record.U16(run.first).U16(run.second);
  return record;
}

// The comments are one flat list that goes in as it is. No missing end is added, and
// OddRecordsLoseNoText makes use of that.
Records CommentsPart(const std::vector<WStr>& authors, const Records& comments) {
  Records records{{BrtBeginComments}, {BrtBeginCommentAuthors}};
  for (const auto& author : authors) records.push_back(Record{BrtCommentAuthor}.Text(author));
  return records + Records{{BrtEndCommentAuthors}, {BrtBeginCommentList}} + comments +
         Records{{BrtEndCommentList}, {BrtEndComments}};
}

// Follows the relation of the sheet instead of relying on kCommentsPart; at(0) throws if the sheet
// has no comments part.
Records SavedComments(const Package& saved) {
  return saved.RecordsOf(saved.Related(kSheetPart, PartKind::Comments).at(0));
}

// Every note made here sits in column 0, so the row alone decides which comment a box belongs to.
// The text in more joins the client data after the column.
std::string Note(int id, int row, const std::string& more = {}, const std::string& content = {},
                 const std::string& attributes = {}) {
  return VmlShape(id, "Note",
                  "<x:Row>" + std::to_string(row) + "</x:Row><x:Column>0</x:Column>" + more,
                  content, attributes);
}

// The box names its cell by Row and Column and the record by Begin(0, 1, 1). Both count from zero
// and mean B2, so a single shape must come of them.
TEST(Comments, TextAndBoxMeetInOneCommentAndComeBack) {
  auto package = PackageWithVml(
      VmlShape(1030, "Note",
               "<x:MoveWithCells/><x:SizeWithCells/><x:Anchor>2, 19, 0, 2, 4, 15, 4, 16</x:Anchor>"
               "<x:AutoFill>False</x:AutoFill><x:TextHAlign>Right</x:TextHAlign><x:Row>1</x:Row>"
               "<x:Column>1</x:Column><x:Visible/><x:RowHidden/>",
               "<v:fill o:relid='rId1' type='frame'/><v:textbox inset='1pt,,3pt' "
               "style='layout-flow:vertical;mso-fit-shape-to-text:t'><div></div></v:textbox>",
               "fillcolor='#abcdef' style='z-index:7'"));
  package.Add(kVmlPart, PartKind::Image, "xl/media/image1.png", kPng);
  const auto comments = CommentsPart({u"Ann"}, {Begin(0, 1, 1), Text(u"Hi"), {BrtEndComment}});
  package.Add(kSheetPart, PartKind::Comments, kCommentsPart, comments);

  const auto book = Open(package);
  auto& service = book->Sheet(0).Get<IComments>();
  ASSERT_EQ(service.Layer().Shapes().size(), 1u);
  const auto& comment = *service.Find({1, 1});
  EXPECT_EQ(comment.textFrame->text, u"Hi");
  // In VML, MoveWithCells and SizeWithCells without a value say that the box does neither, hence
  // Absolute. The anchor alternates cells and pixel offsets, so its first pair, 2 and 19, is
  // column 2 and 19 pixels in.
  EXPECT_EQ(comment.anchor.placement, drawing::Placement::Absolute);
  EXPECT_EQ(comment.anchor.from.column, (CellOffset{2, 19 * kEmuPerPixel}));

  const auto saved = Save(*book);
  EXPECT_EQ(SavedComments(saved), comments);
  EXPECT_TRUE(saved.Related(kSheetPart, PartKind::Drawing).empty());
  const SavedVml vml(saved);
  EXPECT_EQ(vml.ClientData(1),
            "MoveWithCells SizeWithCells Anchor=2, 19, 0, 2, 4, 15, 4, 16 AutoFill=False "
            "TextHAlign=Right Row=1 Column=1 Visible RowHidden");
  EXPECT_EQ(vml("concat(//v:shape/@id, //v:shape/@type, //v:shape/@fillcolor)"),
            "_x0000_s1030#_x0000_t202#abcdef");
  EXPECT_THAT(vml.All("//v:shapetype/@id"), ElementsAre("_x0000_t202"));
  EXPECT_EQ(vml("//v:textbox/@style"), "layout-flow:vertical;mso-fit-shape-to-text:t");
  // The inset as spelt, with the sides that it leaves out.
  EXPECT_EQ(vml("//v:textbox/@inset"), "1pt,,3pt");
  // The text is kept in the comments part, so the box is written without any.
  EXPECT_EQ(vml("//v:textbox"), "");
  // The picture is found through the relation that the fill names after the save, so the id itself
  // is free to change.
  EXPECT_EQ(saved.TextOf(saved.LinkOf(vml.name, FromUtf8(vml("//v:fill/@o:relid"))).target), kPng);
}

TEST(Comments, KeepTheirLineBreaksRunsTextRecordsAndIdsAsTheyWere) {
  const Record end{BrtEndComment};
  // Rows 0 to 7 hold what a rewrite might smooth out, among them a line break of two characters,
  // an empty text, a text without runs, no text record at all, and records that follow the end of
  // a comment. In 0x91 the lowest bit is the flag of runs, and the two other set bits have to come
  // back too.
  const auto comments =
      CommentsPart({u"Ann"}, {Begin(0, 0, 0),
                              Text(u"a\r\nb"),
                              end,
                              Begin(0, 1, 0),
                              Text(u""),
                              end,
                              Begin(0, 2, 0),
                              Record{BrtCommentText}.U8(0).Text(u"plain"),
                              end,
                              Begin(0, 3, 0),
                              end,
                              Record{BrtACBegin}.U16(1).U32(0x80001102),
                              Record{BrtUid}.Raw("4a737c69 0cd54cc9 b97cc771 02e3cc2e"),
                              {BrtACEnd},
                              Begin(0, 4, 0),
                              Text(u"known"),
                              end,
                              // Two runs in a row in one font stay two.
                              Begin(0, 5, 0),
                              Text(u"twice", {{0, 0}, {2, 0}, {4, 0}}),
                              end,
                              // Bits of the flags that say nothing of the text.
                              Begin(0, 6, 0),
                              Record{BrtCommentText}.U8(0x91).Text(u"spare").U32(1).U16(0).U16(0),
                              end,
                              // The flag of runs, and none of them.
                              Begin(0, 7, 0),
                              Record{BrtCommentText}.U8(1).Text(u"bare").U32(0),
                              end});
  auto package = PackageWithVml(Note(1025, 0) + Note(1026, 1) + Note(1027, 2) + Note(1028, 3) +
                                Note(1029, 4) + Note(1030, 5) + Note(1031, 6) + Note(1032, 7));
  package.Add(kSheetPart, PartKind::Comments, kCommentsPart, comments);
  const auto saved = Resave(package);
  EXPECT_EQ(SavedComments(saved), comments);
  // Texts that begin with a run of their own need no default font in the styles part.
  EXPECT_EQ(AllOf(saved.RecordsOf(kStylesPart), BrtFont),
            AllOf(package.RecordsOf(kStylesPart), BrtFont));
}

TEST(Comments, RunsNameTheFontsOfTheirFileWhereItListsAFontTwice) {
  auto package = PackageWithVml(Note(1025, 0));
  package.Set(kStylesPart, Records{{BrtBeginStyleSheet},
                                   FontRecord(u"Arial"),
                                   FontRecord(u"Arial"),
                                   FontRecord(u"Courier")} +
                               CellXfs({{}}) + Records{{BrtEndStyleSheet}});
  // Fonts 0 and 1 are both Arial, and the runs go from 0 to 2 to 1. If equal fonts were taken for
  // one, the last run would come back as 0.
  const auto comments = CommentsPart(
      {u"Ann"}, {Begin(0, 0, 0), Text(u"abc", {{0, 0}, {1, 2}, {2, 1}}), {BrtEndComment}});
  package.Add(kSheetPart, PartKind::Comments, kCommentsPart, comments);

  const auto saved = Resave(package);
  EXPECT_EQ(SavedComments(saved), comments);
  EXPECT_EQ(AllOf(saved.RecordsOf(kStylesPart), BrtFont),
            AllOf(package.RecordsOf(kStylesPart), BrtFont));
}

TEST(Comments, ABoxWithoutMarginsGainsNone) {
  auto package = PackageWithVml(Note(1025, 0, "<x:Anchor>1, 15, 0, 2, 3, 15, 4, 16</x:Anchor>",
                                     "<v:textbox><div></div></v:textbox>"));
  package.Add(kSheetPart, PartKind::Comments, kCommentsPart,
              CommentsPart({u"Ann"}, {Begin(0, 0, 0), Text(u"Hi"), {BrtEndComment}}));
  // Counting the attribute tells a missing inset from an empty one; reading its value gives an
  // empty string for both.
  EXPECT_EQ(SavedVml(Resave(package))("count(//v:textbox/@inset)"), "0");
}

TEST(Comments, KeepTheInsetOfTheirBoxInItsUnits) {
  const auto box = [](const std::string& inset) {
    return "<v:textbox style='mso-direction-alt:auto' inset='" + inset +
           "'><div></div></v:textbox>";
  };
  // Margins in millimetres and in inches, as a real file spells them, and an inset that an
  // automatic mode overrules.
  auto package =
      PackageWithVml(Note(1025, 0, "", box("1mm,2mm,3mm,4mm"), "o:insetmode='custom'") +
                     Note(1026, 1, "", box("3.6pt,1.8pt,0.1in,0"), "o:insetmode='custom'") +
                     Note(1027, 2, "", box("1mm,2mm,3mm,4mm"), "o:insetmode='auto'") +
                     Note(1028, 3, "", box(".1in,.05in,.1in,.05in"), "o:insetmode='custom'"));
  package.Add(kSheetPart, PartKind::Comments, kCommentsPart,
              CommentsPart({u"Ann"}, {Begin(0, 0, 0),
                                      Text(u"a"),
                                      {BrtEndComment},
                                      Begin(0, 1, 0),
                                      Text(u"b"),
                                      {BrtEndComment},
                                      Begin(0, 2, 0),
                                      Text(u"c"),
                                      {BrtEndComment},
                                      Begin(0, 3, 0),
                                      Text(u"d"),
                                      {BrtEndComment}}));
  const SavedVml vml(Resave(package));
  // The strings must match to the letter: .1in must not become 0.1in, nor may the bare 0 gain a
  // unit.
  EXPECT_THAT(vml.All("//v:textbox/@inset"),
              ElementsAre("1mm,2mm,3mm,4mm", "3.6pt,1.8pt,0.1in,0", "1mm,2mm,3mm,4mm",
                          ".1in,.05in,.1in,.05in"));
  EXPECT_THAT(vml.All("//v:shape/@o:insetmode"), ElementsAre("custom", "custom", "auto", "custom"));
}

TEST(Comments, OneWithoutABoxIsPutBesideItsCell) {
  const auto book = Open(MakePackage());
  book->Sheet(0).Get<IComments>().FindOrCreate({2, 1}).textFrame->text = u"Hi";
  const SavedVml vml(Save(*book));
  // The box starts one column right of its cell and one row above, 15 and 10 pixels in, so row 2
  // and column 1 give column 2 and row 1. It ends two columns and four rows further on, at column
  // 4 and row 5.
  EXPECT_THAT(vml.ClientData(1), testing::StartsWith("MoveWithCells SizeWithCells "
                                                     "Anchor=2, 15, 1, 10, 4, 15, 5, 10 "));
}

TEST(Comments, OddRecordsLoseNoText) {
  // Two boxes claim row 5, and a third names row -1. No comment record has an end; two share a
  // cell, one names author 2 where the list stops at 1, one covers two cells, one lies off the
  // grid and the last has no text.
  auto package = PackageWithVml(Note(1025, 5, "<x:Visible/>") + Note(1026, 5) + Note(1027, -1));
  package.Add(kSheetPart, PartKind::Comments, kCommentsPart,
              CommentsPart({u"Ann", u"Bob"},
                           {Begin(1, 0, 0), Text(u"old"), Begin(0, 0, 0), Text(u"a\rb"),
                            Begin(2, 1, 0), Text(u"no author"),
                            Record{BrtBeginComment}.U32(0).Rfx(2, 2, 0, 1), Text(u"two cells"),
                            Begin(0, kRowCount, 0), Text(u"off the grid"), Begin(0, 5, 0)}));

  const auto saved = Resave(package);
  const Record end{BrtEndComment};
  // The note with a box in the file comes first, ahead of the two whose boxes are made. In row 0
  // the later text wins, so Bob is no longer used and drops out of the authors. The unknown author
  // becomes an empty name at index 1.
  EXPECT_EQ(SavedComments(saved),
            CommentsPart({u"Ann", u""}, {Begin(0, 5, 0), end, Begin(0, 0, 0), Text(u"a\rb"), end,
                                         Begin(1, 1, 0), Text(u"no author"), end}));
  const SavedVml vml(saved);
  EXPECT_THAT(vml.ClientData(1), HasSubstr("Visible"));
  // Column 0 gives a start in column 1 as usual, but no row lies above row 0, so the box starts in
  // row 0 itself and still ends four rows below.
  EXPECT_EQ(vml.ClientData(2),
            "MoveWithCells SizeWithCells Anchor=1, 15, 0, 10, 3, 15, 4, 10 AutoFill=False Row=0 "
            "Column=0");
  EXPECT_THAT(vml("//v:shape[2]/@style"), HasSubstr("visibility:hidden"));
  EXPECT_EQ(vml("//v:shape[2]/@fillcolor"), "#FFFFE1");
}

TEST(Comments, RunsAreMergedAndNewFontsFollowTheBooks) {
  const auto book = Open(MakePackage());
  const auto known = book->Get<IStyles>().Font(0);
  auto other = known;
  other.color = XlsbColor::Theme(4, 0.5);
  auto nearly = other;
  nearly.color.tint = 0.5009;
  auto& frame = *book->Sheet(0).Get<IComments>().FindOrCreate({0, 0}).textFrame;
  frame.text = u"abcd";
  // The text has four characters, so the run at 4 covers nothing and is dropped. The one at 2
  // differs by 0.0009 in tint and joins the one at 1, which leaves runs at 0, 1 and 3.
  frame.runs = {{0, known}, {1, other}, {2, nearly}, {3, known}, {4, other}};
  // Taken before the save, the number of fonts is the index that the added font will get.
  const auto extra = static_cast<u16>(book->Get<IStyles>().FontCount());

  const auto saved = Save(*book);
  EXPECT_EQ(FirstOf(SavedComments(saved), BrtCommentText),
            Text(u"abcd", {{0, 0}, {1, extra}, {3, 0}}));
  const auto reopened = Open(saved);
  const auto& read = *reopened->Sheet(0).Get<IComments>().Find({0, 0})->textFrame;
  EXPECT_EQ(read.font, known);
  // The run at 0 is read as the font of the whole frame, so two of the three saved runs remain.
  ASSERT_EQ(read.runs.size(), 2u);
  EXPECT_EQ(read.runs[0].font->color.kind, ColorKind::Theme);
}

TEST(Comments, AFontThatNotesShareChangesOnlyForTheOneThatIsChanged) {
  auto package = MakePackage();
  package.Add(kSheetPart, PartKind::Comments, kCommentsPart,
              CommentsPart({u"Ann"}, {Begin(0, 0, 0),
                                      Text(u"a"),
                                      {BrtEndComment},
                                      Begin(0, 1, 0),
                                      Text(u"b"),
                                      {BrtEndComment}}));
  const auto book = Open(package);
  auto& comments = book->Sheet(0).Get<IComments>();
  // Both notes of the file were read with font 0, so Edit must part this one from the other. Row 3
  // is made after row 2 has been edited, which shows whether the font given to new notes has
  // turned bold.
  comments.Find({0, 0})->textFrame->font.Edit().bold = true;
  comments.FindOrCreate({2, 0}).textFrame->font.Edit().bold = true;
  comments.FindOrCreate({3, 0});

  const auto reopened = Open(Save(*book));
  for (const auto& [row, bold] : {std::pair{0, true}, {1, false}, {2, true}, {3, false}}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(reopened->Sheet(0).Get<IComments>().Find({row, 0})->textFrame->font->bold, bold);
  }
}

// Shape ids come in blocks of 1024, and o:idmap lists the blocks of a drawing: block 1 holds 1024
// to 2047. Both sheets here start in block 1, and the first uses 1025 twice.
TEST(Comments, IdsAreUniqueInTheBookAndStayInTheBlocksOfTheirPart) {
  WorkbookFixture workbook;
  workbook.sheets.push_back({.name = u"Two"});
  for (auto& sheet : workbook.sheets) sheet.after = {Record{BrtLegacyDrawing}.Text(u"rId1")};
  auto package = MakePackage(workbook);
  package.Add(kSheetPart, PartKind::VmlDrawing, kVmlPart, Vml(Note(1025, 0) + Note(1025, 1)));
  package.Add(SheetPartName(2), PartKind::VmlDrawing, "xl/drawings/b.vml", Vml(Note(1030, 0)));
  const auto book = Open(package);
  // With the two notes of the file this makes 1500, more than one block holds, so the first sheet
  // needs a second block.
  for (i32 row = 2; row < 1500; ++row) book->Sheet(0).Get<IComments>().FindOrCreate({row, 0});

  const auto saved = Save(*book);
  const SavedVml first(saved);
  const SavedVml second(saved, BrtLegacyDrawing, SheetPartName(2));
  const auto ids = first.All("//v:shape/@id");
  EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), 1500u);
  EXPECT_EQ(ids.front(), "_x0000_s1025");
  // Block 2 goes to the other sheet, so the first one spills over from 1 into 3. On the other
  // sheet, 1030 is six past the start of block 1 and becomes 2054, six past 2048.
  EXPECT_EQ(first("//o:idmap/@data"), "1,3");
  EXPECT_EQ(second("concat(//o:idmap/@data, //v:shape/@id)"), "2_x0000_s2054");
  EXPECT_EQ(SavedVml(Save(*book)).All("//v:shape/@id"), ids);
}

// A file's ids are kept whatever their order, but for one that a shape before has taken.
TEST(Comments, KeepTheIdsOfTheirFileInAnyOrderButForOneTakenBefore) {
  const auto book = Open(PackageWithVml(Note(1030, 0) + Note(1027, 1) + Note(1027, 2) +
                                        Note(1026, 3) + Note(1031, 4)));
  const auto ids = SavedVml(Save(*book)).All("//v:shape/@id");
  // The second 1027 gets 1025, which no note of the file uses, while 1026, listed after it, stays
  // with its own note.
  EXPECT_THAT(ids, ElementsAre("_x0000_s1030", "_x0000_s1027", "_x0000_s1025", "_x0000_s1026",
                               "_x0000_s1031"));
  EXPECT_EQ(SavedVml(Save(*book)).All("//v:shape/@id"), ids);
}

// Notes are mostly listed by cell, and are looked up by it however they were listed or made.
TEST(Comments, AreFoundAtTheirCellInWhateverOrderTheyCame) {
  // By row and then column, {5, 0}, {5, 1} and {9, 0} come in order; each of the other three
  // belongs before one already listed.
  const std::vector<CellAddress> listed{{5, 0}, {2, 3}, {5, 1}, {9, 0}, {0, 0}, {5, 2}};
  Records notes;
  for (const auto cell : listed) {
    notes = notes + Records{Begin(0, cell.row, cell.column), Text(u"n"), {BrtEndComment}};
  }
  auto package = MakePackage();
  package.Add(kSheetPart, PartKind::Comments, kCommentsPart, CommentsPart({u"A"}, notes));
  const auto book = Open(package);
  auto& comments = book->Sheet(0).Get<IComments>();
  ASSERT_EQ(comments.Layer().Shapes().size(), listed.size());

  auto& made = comments.FindOrCreate({3, 0});
  for (const auto cell : listed) {
    auto* note = comments.Find(cell);
    ASSERT_TRUE(note) << cell.row << "," << cell.column;
    EXPECT_EQ(note->comment->cell, cell);
    // The addresses are compared, so a second note with the same cell would not pass.
    EXPECT_EQ(&comments.FindOrCreate(cell), note);
  }
  EXPECT_EQ(comments.Find({3, 0}), &made);
  EXPECT_EQ(&comments.FindOrCreate({3, 0}), &made);
  // One cell beside a note in the same row, one between two rows that have notes, and one past the
  // last.
  for (const CellAddress absent : {CellAddress{0, 1}, CellAddress{4, 0}, CellAddress{10, 0}}) {
    EXPECT_EQ(comments.Find(absent), nullptr);
  }
  EXPECT_EQ(comments.Layer().Shapes().size(), listed.size() + 1);

  // A note taken off its layer is found no more, whether it came in order or not.
  for (const CellAddress removed : {CellAddress{9, 0}, CellAddress{2, 3}, CellAddress{3, 0}}) {
    comments.Layer().RemoveShape(*comments.Find(removed));
    EXPECT_EQ(comments.Find(removed), nullptr) << removed.row << "," << removed.column;
    // The note is made anew at once, which checks that a removal leaves its cell free to be used
    // again.
    EXPECT_EQ(comments.FindOrCreate(removed).comment->cell, removed);
  }
  EXPECT_EQ(comments.Find({5, 2})->comment->cell, (CellAddress{5, 2}));
}

TEST(Comments, KeepTheWholeNameOfAnAuthor) {
  const auto withComments = [](WStr author, i32 count) {
    Records comments;
    for (i32 row = 0; row < count; ++row) {
      comments = comments + Records{Begin(0, row, 1), Text(u"Hi"), {BrtEndComment}};
    }
    auto package = MakePackage();
    package.Add(kSheetPart, PartKind::Comments, kCommentsPart, CommentsPart({author}, comments));
    return package;
  };
  // More characters than a 16-bit length can count, which ends at 65,535.
  const WStr name(100'000, u'a');
  const auto saved = Resave(withComments(name, 1));
  EXPECT_EQ(FirstOf(saved.RecordsOf(kCommentsPart), BrtCommentAuthor),
            Record{BrtCommentAuthor}.Text(name));

  // Its comments share it, so that a huge name given to many opens and saves once.
  const WStr huge(size_t{4} << 20, u'a');
  const auto records = Resave(withComments(huge, 17)).RecordsOf(kCommentsPart);
  EXPECT_EQ(std::ranges::count(records, Record{BrtCommentAuthor}.Text(huge)), 1);
  EXPECT_EQ(std::ranges::count(records, Record{BrtEndComment}), 17);
}

TEST(Comments, KeepTheDefinitionOfTheirTypeAndSayWhetherTheyShowAsTheFileDid) {
  // A definition as other producers write it, and styles that say or do not say what shows.
  const std::string type =
      "<v:shapetype id='_x0000_t202' coordsize='21600,21600' o:spt='202' "
      "path='m0,0l0,21600,21600,21600,21600,0xe'><v:path gradientshapeok='t'/></v:shapetype>";
  auto package = PackageWithVml(
      type + Note(1025, 0, "<x:Visible/>", "", "style='visibility:hidden'") +
      Note(1026, 1, "<x:Visible/>", "", "style='z-index:2'") +
      Note(1027, 2, "", "", "style='visibility:hidden'") + Note(1028, 3, "<x:Visible/>"));
  const auto book = Open(package);
  auto& comments = book->Sheet(0).Get<IComments>();
  // This note and the new one below are changed here, so their styles have to state what shows.
  // The first three are left alone and must keep what their styles said: the first stays hidden in
  // its style despite its Visible, and the second gains no word on it.
  comments.Find({3, 0})->hidden = true;
  comments.FindOrCreate({4, 0}).hidden = false;

  const SavedVml vml(Save(*book));
  EXPECT_THAT(vml.All("//v:shapetype/@path"), ElementsAre("m0,0l0,21600,21600,21600,21600,0xe"));
  const auto styles = vml.All("//v:shape/@style");
  ASSERT_EQ(styles.size(), 5u);
  const std::pair<int, std::string> cases[] = {{0, "visibility:hidden"},
                                               {1, ""},
                                               {2, "visibility:hidden"},
                                               {3, "visibility:hidden"},
                                               {4, "visibility:visible"}};
  for (const auto& [shape, visibility] : cases) {
    const auto& style = styles[shape];
    // Where the style does not name visibility, find gives npos; cut to the length of the style,
    // it makes substr return an empty string instead of throwing.
    const auto at = std::min(style.find("visibility"), style.size());
    EXPECT_EQ(style.substr(at, style.find(';', at) - at), visibility) << shape;
  }
}

TEST(Comments, KeepTheAnchorOfTheirTextWhereTheClientDataDoesNotPlaceIt) {
  const std::string box = "<v:textbox><div style='text-align:left'></div></v:textbox>";
  // Neither note has a TextVAlign in its client data, so the style alone tells where the text is
  // anchored.
  const auto saved = Resave(PackageWithVml(Note(1025, 0, "", box, "style='v-text-anchor:top'") +
                                           Note(1026, 1, "", box, "style='v-text-anchor:middle'")));
  const auto styles = SavedVml(saved).All("//v:shape/@style");
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_THAT(styles[0], HasSubstr("v-text-anchor:top"));
  EXPECT_THAT(styles[1], HasSubstr("v-text-anchor:middle"));
}

// If only departures from the defaults were kept, horizontal flow, no fitting to the text and left
// to right would all vanish from the file at a save.
TEST(Comments, KeepWhatTheirBoxStatesThatGoesWithoutSaying) {
  const auto package =
      PackageWithVml(Note(1025, 0, "",
                          "<v:textbox style='layout-flow:horizontal;mso-fit-shape-to-text:f;"
                          "mso-direction-alt:auto;direction:ltr'><div></div></v:textbox>",
                          "o:insetmode='custom'"));
  const SavedVml vml(Resave(package));
  EXPECT_EQ(vml("//v:shape/@o:insetmode"), "custom");
  EXPECT_THAT(vml("//v:textbox/@style"), HasSubstr("layout-flow:horizontal"));
  EXPECT_THAT(vml("//v:textbox/@style"), HasSubstr("mso-fit-shape-to-text:f"));
  EXPECT_THAT(vml("//v:textbox/@style"),
              AllOf(HasSubstr("mso-direction-alt:auto"), HasSubstr("direction:ltr")));

  // Text that turns says so alone.
  const auto book = Open(package);
  // The new direction has to displace both direction:ltr and mso-direction-alt:auto, which the
  // file states and which would contradict it.
  book->Sheet(0).Get<IComments>().Find({0, 0})->textFrame->direction =
      drawing::TextDirection::RightToLeft;
  EXPECT_THAT(SavedVml(Save(*book))("//v:textbox/@style"),
              AllOf(HasSubstr("direction:RTL"), Not(HasSubstr("ltr")), Not(HasSubstr("auto"))));
}

TEST(Comments, OfABookMadeHereHaveTheStandardDefinitionOfTheirTypeAndComeBackTheSame) {
  const auto book = Open(MakePackage());
  auto& comments = book->Sheet(0).Get<IComments>();
  comments.FindOrCreate({0, 0});
  // One note stays as it was made and this one is shown, so the comparison below covers both
  // states.
  comments.FindOrCreate({1, 0}).hidden = false;
  const auto first = Save(*book);
  const SavedVml vml(first);
  EXPECT_EQ(vml("//v:shapetype/@path"), "m,l,21600r21600,l21600,xe");
  // The whole VML text is compared, so ids, anchors and styles must all be read and written again
  // without drift.
  EXPECT_EQ(SavedVml(Resave(first)).Text(), vml.Text());
}

}  // namespace
}  // namespace test
