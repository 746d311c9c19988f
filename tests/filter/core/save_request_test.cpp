/*
 * Saves books to files, streams and storages and checks what is left after success, cancel and
 * failure. A test usually takes a book that was read from path_, sets a password, an answer or a
 * file fault, and saves over the same path. The order of steps explains most expectations: the
 * package is written during the request, event 100 ends the request, and encryption follows, so a
 * save can still fail after a request that ended well.
 */
#include "filter/core/break_io.h"
#include "host/application/settings.h"
#include "host/workbook/background_job.h"
#include "platform/scope_exit.h"
#include "tests/filter/core/request_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class SaveRequest : public RequestTest {
 protected:
  /// Saves over an existing file, which a failure must leave as it is and alone in its folder.
  void ExpectFailure(RecordedBook& saved, HRESULT result, const host::SaveOptions& options = {}) {
    // The old bytes are taken first, so path_ must already hold a file, as it does after
    // OpenedBook.
    const auto before = ReadFile(path_);
    EXPECT_EQ(saved.Save(FilterMedium::OfPath(path_), options), result);
    EXPECT_EQ(ReadFile(path_), before);
    EXPECT_EQ(folder_.Names().size(), 1u);
  }

  // On the heap because the file and the sink work on the book beside them, so the whole must not
  // move.
  std::unique_ptr<RecordedBook> OpenedBook() {
    auto opened = std::make_unique<RecordedBook>(application_);
    opened->file.Open(FileWith(PlainPackage()));
    return opened;
  }
};

TEST_F(SaveRequest, TellsTheHostItsKindAndHowItCanBeCancelled) {
  const auto saved = OpenedBook();
  const auto eventsOf = [&](const host::SaveOptions& options) {
    EXPECT_EQ(saved->Save(FilterMedium::OfPath(path_), options), S_OK);
    return saved->sink->events;
  };
  // The first digit follows the kind of save, 2 in the foreground and 4 in the background. The
  // last follows the run mode: 2 by default, 4 if any input cancels, 1 if nothing does.
  EXPECT_THAT(eventsOf({}), ElementsAre(Pair(99, 0x20000002), Pair(100, 0)));
  EXPECT_THAT(eventsOf({.background = true, .runMode = RunMode::AnyInputCancels}),
              ElementsAre(Pair(99, 0x40000004), Pair(100, 0)));
  const auto threaded = Unzip(ReadFile(path_)).at(kSheetPart);
  // A synchronous save makes no request and thus no events, but must write the same sheet, byte
  // for byte, as the threaded one before it.
  EXPECT_THAT(eventsOf({.synchronous = true}), IsEmpty());
  EXPECT_EQ(Unzip(ReadFile(path_)).at(kSheetPart), threaded);

  // The cancel is ignored under NoCancel: eventsOf expects S_OK, and event 100 carries 0.
  saved->sink->CancelOn(FilterEvent::RequestBegin);
  EXPECT_THAT(eventsOf({.runMode = RunMode::NoCancel}),
              ElementsAre(Pair(99, 0x20000001), Pair(100, 0)));
}

TEST_F(SaveRequest, ACancelSparesTheFile) {
  const auto saved = OpenedBook();
  saved->sink->CancelOn(FilterEvent::RequestBegin);
  ExpectFailure(*saved, kCancelled);
  // A cancelled foreground save is followed by event 0x47; the background save below is not.
  EXPECT_THAT(saved->sink->events, ElementsAre(Pair(99, 0x20000002), Pair(100, 1), Pair(0x47, 0)));
  ExpectFailure(*saved, kCancelled, {.background = true});
  EXPECT_THAT(saved->sink->events, ElementsAre(Pair(99, 0x40000002), Pair(100, 1)));
}

TEST_F(SaveRequest, TheHostCanCancelFromAnyThreadUpToTheEncryption) {
  const auto saved = OpenedBook();
  saved->sink->SetSavePassword(u"secret");
  for (const auto moment : {FilterEvent::RequestBegin, FilterEvent::RequestEnd}) {
    // Assigning the whole map also drops the answer of the previous round.
    saved->sink->answers = {{moment, [&](VARIANT*) {
                               // Joined before the answer returns, so the cancel is in place when
                               // the save goes on.
                               std::thread([&] { saved->sink->Cancel(); }).join();
                               return S_OK;
                             }}};
    ExpectFailure(*saved, kCancelled);
    // A cancel at RequestBegin is seen by the request, which ends with 1. At RequestEnd the event
    // was already recorded with 0, and the cancel stops the encryption instead.
    EXPECT_EQ(saved->sink->events.at(1), SeenEvent(100, moment == FilterEvent::RequestBegin));
    // A cancel outlasts its request, so without this the second round would be cancelled from the
    // start.
    saved->sink->Resume();
  }
}

TEST_F(SaveRequest, ASinkThatFailsToGiveThePasswordDoesNotGetAPlainFile) {
  const auto saved = OpenedBook();
  // The error must come out as the result; taken for "no password", it would lead to an
  // unencrypted file.
  saved->sink->answers[FilterEvent::QuerySavePassword] = [](VARIANT*) { return E_OUTOFMEMORY; };
  ExpectFailure(*saved, E_OUTOFMEMORY);
}

TEST_F(SaveRequest, EveryFailingFileCallSparesTheFile) {
  const auto saved = OpenedBook();
  for (const auto& password : {std::optional<WStr>(), std::optional<WStr>(u"secret")}) {
    saved->sink->SetSavePassword(password);
    for (const auto failing :
         {FileCall::Create, FileCall::Write, FileCall::Flush, FileCall::Close, FileCall::Rename}) {
      SCOPED_TRACE(static_cast<int>(failing));
      // With a password the first file to be made is the plain one, in the temporary folder.
      InjectFileFault([&, createsToGo = password ? 2 : 1](FileCall call) mutable {
        if (call == FileCall::Create) --createsToGo;
        return createsToGo == 0 && call == failing ? STG_E_MEDIUMFULL : S_OK;
      });
      ExpectFailure(*saved, STG_E_MEDIUMFULL);
      // A fault is not a cancel, so the request ends with 0 although the save fails.
      EXPECT_EQ(saved->sink->events.back(), SeenEvent(100, 0));
    }
  }
}

TEST_F(SaveRequest, AFailedEncryptionSparesTheFile) {
  const auto saved = OpenedBook();
  saved->sink->SetSavePassword(u"secret");
  saved->sink->answers[FilterEvent::RequestEnd] = [&](VARIANT*) {
    // The password disappears between the request and the encryption, which then has to fail and
    // not leave the plain package as the result.
    saved->sink->SetSavePassword(std::nullopt);
    return S_OK;
  };
  ExpectFailure(*saved, kPasswordRequired);
}

TEST_F(SaveRequest, AStepThatThrowsOnTheMainThreadFailsTheSaveAndIsReported) {
  struct Steps : xlsb::IObjectSteps {
    // The steps are called for from the worker but must run on the thread that made this object.
    void ExportObjectParts() override { EXPECT_EQ(pthread_self(), main); }
    void WriteCustomPropertyParts() override {}
    void WriteCustomPropertyRecords() override {}
    void WriteObjectRecords() override {
      throw std::runtime_error("the drawing cannot be written");
    }

    const pthread_t main = pthread_self();
  } steps;
  const auto saved = OpenedBook();
  // The deferred job runs during the save, on its worker, where the request's break IO is
  // available.
  saved->book.Get<host::BackgroundJob>().Defer([&](bool onWorker) {
    EXPECT_TRUE(onWorker);
    const auto breakIO = saved->sink->GetBreakIO();
    xlsb::RunObjectStep(breakIO.Get(), steps, MainMessage::ExportObjectParts);
    xlsb::RunObjectStep(breakIO.Get(), steps, MainMessage::WriteObjectRecords);
  });
  ExpectFailure(*saved, E_UNEXPECTED);
  // The 29 characters of the message are cut to the first 25.
  EXPECT_THAT(user_.diagnostics[u"mainthread_msg_exception"],
              ElementsAre(Pair(u"exception_info", u"the drawing cannot be wri"),
                          Pair(u"msg_type", u"8ff1")));
}

TEST_F(SaveRequest, AFileThatWasEncryptedStaysSoWithoutAskingAgain) {
  for (const auto& password : {WStr(u"secret"), WStr(u"VelvetSweatshop")}) {
    // The user offers the password in both rounds, so only the count shows whether the question
    // was asked.
    user_.password = password;
    user_.passwordRequests = 0;
    const auto medium = EncryptedFile(password);
    RecordedBook saved(application_);
    ASSERT_EQ(saved.Open(medium), S_OK);
    ASSERT_EQ(saved.Save(medium), S_OK);
    // The first password is asked for once, by Open, and the save adds no request; the second is
    // tried without asking. This comes before HoldsTheBook, which opens the file again and would
    // raise the count.
    EXPECT_EQ(user_.passwordRequests, password == u"secret" ? 1 : 0);
    // Opens only if the file is a compound file, and so still the encrypted container and not a
    // plain package.
    EXPECT_TRUE(StgOpenStorage(path_));
    EXPECT_TRUE(HoldsTheBook(medium));
  }
}

TEST_F(SaveRequest, TheWriterGetsACopyOfAnEncryptedOriginalOnlyWhenThatIsGood) {
  struct Context : host::SaveContext {
    using SaveContext::SaveContext;
    // Reads the copy during the call, so it need not exist any longer than that.
    void SetReadableCopy(WStrView path) override { copy = ReadFile(path); }

    std::optional<Bytes> copy;
  };
  EncryptedFile(u"secret");
  for (const WStrView password : {u"guess", u"secret"}) {
    user_.password = password;
    RecordedBook saved(application_);
    saved.book.AddSheet(u"New", 1);
    // Names the encrypted file as the book's original, while the export below goes to another
    // path.
    saved.book.SetFileName(path_);
    Context context(saved.book, user_);
    auto target = FilterMedium::OfPath(folder_.PathOf(u"copy.xlsb"));
    // The export succeeds with the wrong password too; the writer merely gets no copy of the
    // original.
    EXPECT_EQ(application_.Filter().Export(*saved.sink, target, context), S_OK);
    ASSERT_EQ(context.copy.has_value(), password == u"secret");
    if (context.copy) {
      EXPECT_TRUE(Unzip(*context.copy).contains(kWorkbookPart));
    }
  }
}

TEST_F(SaveRequest, WritesToAStreamWhenTheHostKeepsDocumentsInStreams) {
  const auto saved = OpenedBook();
  for (const auto& password : {std::optional<WStr>(), std::optional<WStr>(u"secret")}) {
    // Sets both at once: the sink's password encrypts the save, and the user's lets HoldsTheBook
    // read it back.
    saved->sink->SetSavePassword(user_.password = password);
    // As the stream that a book was read from stands: at the end of its old content.
    constexpr size_t kOldSize = 100'000;
    const auto medium = FilterMedium::OfStream(*CreateMemoryStream());
    WriteAll(*medium.stream, Bytes(kOldSize));
    EXPECT_EQ(saved->Save(medium), S_OK);
    // The old content is longer than the new, so the save has to start at the beginning and cut
    // off the rest.
    EXPECT_LT(medium.stream->Size(), kOldSize);
    // With a password the stream holds a compound file, without one the bare package.
    EXPECT_EQ(StgIsStorage(*medium.stream), password.has_value());
    EXPECT_TRUE(HoldsTheBook(medium));
  }

  const auto allowStreams = [](std::optional<WStr> value) {
    host::SetRegistryValue(RegistryRoot::Application, u"Security", u"StreamDocuments", value);
  };
  allowStreams(u"0");
  const ScopeExit restore([&] { allowStreams(std::nullopt); });
  const auto refused = CreateMemoryStream();
  EXPECT_EQ(saved->Save(FilterMedium::OfStream(*refused)), E_FAIL);
  // The refusal comes before anything is written to the stream.
  EXPECT_EQ(refused->Size(), 0u);
}

TEST_F(SaveRequest, AStorageHoldsThePackageInOneFormOnlyBesideItsOwnElements) {
  const auto saved = OpenedBook();
  // Stands for an element of the storage's owner, which the saves must leave in place.
  const auto storage = StorageWith(u"\u0001CompObj", Hex("01"));
  const auto classId = NewGuid();
  storage->SetClass(classId);
  const auto medium = FilterMedium::OfStorage(*storage);
  // Goes from plain to encrypted and back, so each save has to remove the form that the last one
  // left.
  for (const bool encrypted : {false, true, false}) {
    user_.password = encrypted ? std::optional<WStr>(u"secret") : std::nullopt;
    saved->sink->SetSavePassword(user_.password);
    EXPECT_EQ(saved->Save(medium, {.extraProgress = encrypted}), S_OK);
    // The plain saves, without extra progress, run without a request and fire no events.
    EXPECT_EQ(saved->sink->events.empty(), !encrypted);
    EXPECT_EQ(!storage->OpenStream(u"package"), encrypted);
    // The owner's element plus the package makes 2; in the encrypted form three elements take the
    // place of the package.
    EXPECT_EQ(storage->Elements().size(), encrypted ? 4u : 2u);
    EXPECT_EQ(storage->Class(), classId);
    EXPECT_TRUE(HoldsTheBook(medium));
  }

  InjectFileFault([](FileCall) { return STG_E_MEDIUMFULL; });
  EXPECT_EQ(saved->Save(medium), STG_E_MEDIUMFULL);
  // Lifted before the check, because reading a storage copies its package to a temporary file.
  InjectFileFault({});
  EXPECT_TRUE(HoldsTheBook(medium));
}

}  // namespace
}  // namespace test
