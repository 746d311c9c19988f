/*
 * Saves books and checks the records written, or the error that stops the save. Several tests
 * queue work on the book's background job first, so that the work runs no later than the save and
 * can change the book or press Escape in the middle of it.
 */
#include <gmock/gmock.h>

#include "host/application/book_file.h"
#include "host/workbook/background_job.h"
#include "platform/keyboard.h"
#include "platform/scope_exit.h"
#include "sdk/book_status.h"
#include "sdk/results.h"
#include "sdk/styles.h"
#include "tests/support/round_trip.h"
#include "tests/support/temp_folder.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

TEST(SaveDriver, ANewBookGetsTheRecordsThatEveryWorkbookNeeds) {
  host::Book book;
  book.AddSheet(u"Only", 0);
  const auto records = Save(book).RecordsOf(kWorkbookPart);

  std::vector<u16> types{BrtBeginBook,    BrtFileVersion,  BrtWbProp,         BrtBeginBookViews,
                         BrtBookView,     BrtEndBookViews, BrtBeginBundleShs, BrtBundleSh,
                         BrtEndBundleShs, BrtCalcProp,     BrtFRTBegin,       BrtBeginCalcFeatures};
  // The comparison covers order and count as well: 12 types, 7 calculation features and 3 closing
  // records make 22 in all.
  types.insert(types.end(), 7, BrtCalcFeature);
  types.insert(types.end(), {BrtEndCalcFeatures, BrtFRTEnd, BrtEndBook});
  EXPECT_EQ(TypesOf(records), types);
  EXPECT_EQ(FirstOf(records, BrtCalcProp),
            Record{BrtCalcProp}.U32(191029).U32(1).U32(100).F64(0.001).U32(1).U16(0x6A));
}

TEST(SaveDriver, SynchronousAndThreadedSavesWriteTheSameRecords) {
  const auto book = Open(
      MakePackage({.sheets = {{.cells = {RowHeader(2), CellRecord(BrtCellReal, 1).F64(0.1)}}}}));
  const auto threaded = Save(*book);
  const auto synchronous = Save(*book, {.synchronous = true});
  for (const auto& part : {kWorkbookPart, kSheetPart}) {
    EXPECT_EQ(threaded.RecordsOf(part), synchronous.RecordsOf(part));
  }
}

TEST(SaveDriver, EscapeDuringTheBackgroundJobSparesTheFileAndTheRestOfTheJob) {
  const auto book = Open(MakePackage());
  const auto before = ReadFile(book->FileName());
  auto& job = book->Get<host::BackgroundJob>();
  // The steps are queued in this order so that Escape is already down when the rename is still to
  // come.
  job.Defer([](bool) { SetKeyDown(VirtualKey::Escape, true); });
  job.Defer([&](bool) { book->RenameSheet(0, u"Fetched"); });
  {
    // Lets the key go however the block is left; the save further down would otherwise still find
    // Escape pressed.
    const ScopeExit release([] { SetKeyDown(VirtualKey::Escape, false); });
    host::BookFile file(SharedApplication(), *book);
    // The target is the file the book was opened from, so a save that wrote anything before
    // cancelling would show in the comparison below.
    const auto medium = FilterMedium::OfPath(book->FileName());
    EXPECT_EQ(ResultOf([&] { file.Save(medium, {.synchronous = true}); }), kCancelled);
  }
  EXPECT_EQ(ReadFile(book->FileName()), before);

  // The new name proves that the second step ran although the first one led to a cancelled save.
  EXPECT_EQ(Open(Save(*book))->Sheet(0).Name(), u"Fetched");
  EXPECT_FALSE(job.IsRunning());
}

TEST(SaveDriver, AFormatThatTheBackgroundJobAddsIsSavedWhole) {
  const auto book = Open(MakePackage());
  // The format is added only when the job runs, so the save has to let the job finish before it
  // writes the styles. Index 1 is the place right after the one format the book starts with.
  book->Get<host::BackgroundJob>().Defer([&](bool) {
    StyledFormat late;
    late.format.numberFormat = u"0.0x";
    book->Get<IStyles>().AddCellFormat(late);
  });
  EXPECT_EQ(Open(Save(*book))->Get<IStyles>().CellFormat(1).format.numberFormat, u"0.0x");
}

TEST(SaveDriver, ABookWithAnAbandonedSheetIsNotSaved) {
  const auto book = Open(MakePackage());
  // Abandoning a single sheet is enough to make the whole save fail.
  book->Get<IBookStatus>().AbandonSheet(book->Sheet(0));
  EXPECT_EQ(ResultOf([&] { Save(*book); }), E_UNEXPECTED);
}

}  // namespace
}  // namespace test
