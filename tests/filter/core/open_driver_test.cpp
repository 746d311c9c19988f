/*
 * Opens books through the recording host of the fixture and compares the result with the events
 * that the sink saw and the progress that the user saw. Files, streams, storages and encrypted
 * containers all take this route. A RecordedBook is set up first, with answers or a cancel placed
 * on its sink, and then opened, since the answers are called while the open runs. The pair (100,
 * 0) ends the events of a successful open and (100, 1) those of a cancelled one.
 */
#include "host/application/settings.h"
#include "platform/scope_exit.h"
#include "tests/filter/core/request_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::Pair;

class OpenRequest : public RequestTest {
 protected:
  /// A workbook that makes its reader ask the sink a question half way.
  FilterMedium FileThatAsks() const {
    // The record makes the reader fire ReadOnlyRecommended, which gives a test a point inside the
    // running request where it can act.
    return FileWith(PlainPackage({Record{BrtFileSharing}.U16(1).U16(0).Text(u"")}));
  }
};

TEST_F(OpenRequest, RunsOnTheWorkerBetweenItsEventsWithRisingProgress) {
  RecordedBook opened(application_);
  // The thread is noted when the lambda is made, on the test's own thread; inside the body
  // pthread_self() is already the worker.
  opened.sink->answers[FilterEvent::ReadOnlyRecommended] = [&, main = pthread_self()](VARIANT*) {
    EXPECT_NE(pthread_self(), main);
    // Adds a report in the middle, so that there is one between the first and the last to compare.
    opened.sink->GetBreakIO()->GetSink().ReportProgress();
    return S_FALSE;
  };
  ASSERT_EQ(opened.Open(FileThatAsks()), S_OK);

  EXPECT_EQ(opened.book.Sheet(0).Name(), kSheetName);
  EXPECT_THAT(opened.sink->events, ElementsAre(Pair(5, 0), Pair(0x1E, 0), Pair(99, 0x10000002),
                                               Pair(28, 0), Pair(100, 0)));
  // The object used in the answer above exists only as long as the request runs.
  EXPECT_FALSE(opened.sink->GetBreakIO());

  const auto& reports = user_.reports;
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports[0].fileName, path_);
  EXPECT_EQ(reports[0].position, 0u);
  EXPECT_GT(reports[1].position, 0u);
  EXPECT_LT(reports[1].position, reports.back().position);
  EXPECT_EQ(reports.back().phase, ProgressPhase::End);
  EXPECT_EQ(reports.back().position, reports.back().total - 1);
}

TEST_F(OpenRequest, ACancelledOpenFailsAndItsBookCannotBeSaved) {
  RecordedBook opened(application_);
  opened.sink->CancelOn(FilterEvent::ReadOnlyRecommended);
  EXPECT_EQ(opened.Open(FileThatAsks()), kCancelled);
  EXPECT_EQ(opened.sink->events.back(), SeenEvent(100, 1));
  // A book that was read in part would otherwise replace the complete file at the same path.
  EXPECT_TRUE(Failed(opened.Save(FilterMedium::OfPath(path_))));
}

TEST_F(OpenRequest, ACancelThatCameBeforeTheRequestIsNotLost) {
  RecordedBook opened(application_);
  // No request runs yet, so the sink itself has to remember the cancel until Open.
  opened.sink->Cancel();
  EXPECT_EQ(opened.Open(FileWith(PlainPackage())), kCancelled);
}

TEST_F(OpenRequest, AWrongChecksumOfAnyPartFailsIt) {
  for (const auto& part : {kWorkbookPart, kStylesPart, kSheetPart}) {
    // One part is damaged at a time, so a check that is missing for a single part shows up under
    // its name.
    const auto file = FileWith(WithWrongChecksum(PlainPackage(), part));
    EXPECT_EQ(RecordedBook(application_).Open(file), kDamagedPart) << part;
  }
}

TEST_F(OpenRequest, AnUnattendedHostSeesNoProgressAndCannotCancel) {
  const auto setUnattended = [](std::optional<WStr> value) {
    host::SetRegistryValue(RegistryRoot::Application, u"Options", u"Unattended", value);
  };
  // The application of the fixture already exists, so the setting has to be read after its
  // construction to have an effect.
  setUnattended(u"1");
  // The setting belongs to the process and not to this test, so it is removed even when an
  // assertion returns early.
  const ScopeExit restore([&] { setUnattended(std::nullopt); });

  RecordedBook opened(application_);
  // The cancel is requested but must stay without effect: the open succeeds, and event 99 carries
  // a final 1 where a normal open has 2.
  opened.sink->CancelOn(FilterEvent::RequestBegin);
  EXPECT_EQ(opened.Open(FileWith(PlainPackage())), S_OK);
  EXPECT_THAT(opened.sink->events, testing::Contains(Pair(99, 0x10000001)));
  EXPECT_TRUE(user_.reports.empty());
}

TEST_F(OpenRequest, ReadsStreamsAndStorages) {
  EXPECT_TRUE(HoldsTheBook(FilterMedium::OfStream(*CreateMemoryStream(PlainPackage()))));

  RecordedBook embedded(application_);
  EXPECT_EQ(embedded.Open(FilterMedium::OfStorage(*StorageWith(u"package", PlainPackage()))), S_OK);
  // The same events as for a file with a plain package, except 0x1E, which comes only with a path.
  EXPECT_THAT(embedded.sink->events, ElementsAre(Pair(5, 0), Pair(99, 0x10000002), Pair(100, 0)));
}

TEST_F(OpenRequest, FailsBeforeItBeginsWithoutAPackageAProgressObjectOrATemporaryFile) {
  const auto expectEarly = [&](const FilterMedium& medium, HRESULT result) {
    RecordedBook opened(application_);
    // Claims success but leaves the VARIANT unfilled, so the host offers no progress object.
    opened.sink->answers[FilterEvent::QueryProgress] = [](VARIANT*) { return S_OK; };
    EXPECT_EQ(opened.Open(medium), result);
    EXPECT_THAT(opened.sink->events, testing::Not(testing::Contains(testing::Key(99))));
  };
  expectEarly(FilterMedium::OfStorage(*StorageWith(u"package", {})), E_FAIL);
  expectEarly(FilterMedium::OfStorage(*StorageWith(u"EncryptionInfo", {})), E_UNEXPECTED);
  // The package is good here, so the failure comes from the progress object alone.
  expectEarly(FileWith(PlainPackage()), E_FAIL);
  // The package of a storage has to be copied to a temporary file. That fails before progress is
  // asked for, or the result would be E_FAIL as above.
  UseTempFolder(folder_.PathOf(u"missing"));
  expectEarly(FilterMedium::OfStorage(*StorageWith(u"package", PlainPackage())), kTempFileFailed);
}

TEST_F(OpenRequest, DecryptsIntoAFileWithoutANameOnlyWithTheRightPassword) {
  const auto medium = EncryptedFile(u"secret");
  // The user has no password to give yet, which is a different result from giving a wrong one.
  EXPECT_EQ(RecordedBook(application_).Open(medium), kPasswordRequired);
  user_.password = u"guess";
  EXPECT_EQ(RecordedBook(application_).Open(medium), kWrongPassword);

  user_.password = u"secret";
  RecordedBook opened(application_);
  opened.sink->answers[FilterEvent::RequestBegin] = [&](VARIANT*) {
    // The package is already decrypted at this point, yet the temporary folder lists nothing.
    EXPECT_THAT(temp_.Names(), testing::IsEmpty());
    return S_OK;
  };
  EXPECT_EQ(opened.Open(medium), S_OK);
  EXPECT_THAT(opened.sink->events,
              ElementsAre(Pair(0, 0), Pair(0x1E, 0), Pair(99, 0x10000002), Pair(100, 0)));
}

}  // namespace
}  // namespace test
