// What a note costs a book that is opened and saved: a sheet may hold a hundred thousand of them.
#include <gtest/gtest.h>

#include "filter/core/biff12/record_types.h"
#include "host/application/book_file.h"
#include "platform/text.h"
#include "sdk/comments.h"
#include "sdk/drawing.h"
#include "sdk/package_parts.h"
#include "tests/memory/counted_memory.h"
#include "tests/support/round_trip.h"
#include "tests/support/temp_folder.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

constexpr u32 kNotes = 3'000;

/// Short notes down the first column, with no drawing part: each gets the usual box on a save. As
/// in a note that a user makes, its text starts with a name, in a run of its own.
Package ManyNotes(const WStr& author = u"Ann Author", u32 notes = kNotes, bool withText = true) {
  Records records{{BrtBeginComments},
                  {BrtBeginCommentAuthors},
                  Record{BrtCommentAuthor}.Text(author),
                  {BrtEndCommentAuthors},
                  {BrtBeginCommentList}};
  for (u32 row = 0; row < notes; ++row) {
    records.push_back(Record{BrtBeginComment}.U32(0).Rfx(row, row, 0, 0).Zeros(16));
    if (withText) {
      records.push_back(Record{BrtCommentText}
                            .U8(1)
                            .Text(u"Ann:\nn" + IntToText(row))
                            .U32(2)
                            .U16(0)
                            .U16(0)
                            .U16(5)
                            .U16(0));
    }
    records.push_back({BrtEndComment});
  }
  records.push_back({BrtEndCommentList});
  records.push_back({BrtEndComments});
  auto package = MakePackage();
  package.Add(kSheetPart, PartKind::Comments, "xl/comments1.bin", records);
  return package;
}

// Each note was a shape of 2.7 KB, most of it room for the form control, the object and the
// formulas that a note never has; a save then held the drawing's form of every note before it
// built the whole drawing as a tree (which is not counted here) and printed it whole. Room for the
// corners of a box as read, and for a group's children, took some 80 bytes more of each note. A
// note then held a copy of its font and of each run's, and room for a graphic, a macro and a link,
// some 1.1 KB in all: a sheet's part of short notes could not open within four times its size.
TEST(CommentsMemory, ANoteIsSmallAndASaveWritesTheDrawingOneNoteAtATime) {
  const auto package = ManyNotes();
  const auto held = LiveBytes();
  std::unique_ptr<host::Book> book;
  const auto openPeak = PeakOf([&] { book = Open(package); });
  ASSERT_EQ(book->Sheet(0).Get<IComments>().Layer().Shapes().size(), kNotes);
  const auto opened = LiveBytes() - held;

  Package saved;
  const auto savePeak = PeakOf([&] { saved = Save(*book); });
  const auto vml = saved.Related(kSheetPart, PartKind::VmlDrawing);
  ASSERT_EQ(vml.size(), 1u);
  size_t savedSize = 0;
  for (const auto& [name, content] : saved.parts) savedSize += content.size();
  const auto drawingSize = saved.parts.at(vml[0]).size();
  EXPECT_GT(drawingSize / kNotes, 500u);
  EXPECT_LT(openPeak / kNotes, 1'300u);
  EXPECT_LT(opened / kNotes, 800u);
  // Beyond the package that it makes, a save held 1.5 KB for each note.
  EXPECT_LT((savePeak - savedSize) / kNotes, 1'100u);
}

// Beside the drawing's form of each note, a save noted its id twice, its number in the drawing and
// whether it was in a group, some 100 bytes of each note; the drawings of so many notes are long
// enough to be deflated in pieces, so that what they take does not grow with them.
TEST(CommentsMemory, ASaveOfTwiceTheNotesTakesLittleMore) {
  const TempFolder folder;
  const auto savePeak = [&](u32 notes) {
    const auto book = Open(ManyNotes(u"Ann Author", notes));
    const auto path = folder.PathOf(u"Notes" + IntToText(notes) + u".xlsb");
    return PeakOf(
        [&] { host::BookFile(SharedApplication(), *book).Save(FilterMedium::OfPath(path)); });
  };
  constexpr u32 kMany = 20'000;
  const auto once = savePeak(kMany);
  const auto twice = savePeak(2 * kMany);
  EXPECT_LT((twice - once) / kMany, 120u);
}

// Each note held a list of the ids of its fonts as the file named them, one for its start and one
// for each run: some 24 bytes beside the runs themselves, and 16 more in its shape.
TEST(CommentsMemory, ANoteKeepsTheFontsOfItsRunsWithoutAListOfThem) {
  const auto package = ManyNotes();
  const auto held = LiveBytes();
  const auto book = Open(package);
  EXPECT_LT((LiveBytes() - held) / kNotes, 575u);
}

// A note without text is little but its shape, whose members left 16 bytes of gaps between them.
TEST(CommentsMemory, ANoteWithoutTextIsLittleMoreThanItsShape) {
  const auto package = ManyNotes(u"Ann Author", kNotes, false);
  const auto held = LiveBytes();
  const auto book = Open(package);
  ASSERT_FALSE(book->Sheet(0).Get<IComments>().Find({0, 0})->comment->hasText);
  EXPECT_LT((LiveBytes() - held) / kNotes, 500u);
}

// Each note held a copy of its author's name.
TEST(CommentsMemory, AnAuthorIsHeldOnceForAllTheNotesOfTheName) {
  const WStr author(10'000, u'a');
  const auto package = ManyNotes(author);
  const auto held = LiveBytes();
  const auto book = Open(package);
  const auto opened = LiveBytes() - held;
  EXPECT_LT(opened, kNotes * 1'000 + author.size() * sizeof(char16_t) * 2);
}

}  // namespace
}  // namespace test
