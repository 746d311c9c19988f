// Whatever goes wrong, and whenever, a request on a workbook with many features says so and spares
// the file.

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "filter/core/break_objects.h"
#include "filter/writer/xlsb_writer.h"
#include "tests/filter/core/request_fixture.h"
#include "tests/support/rich_workbook.h"

namespace test {
namespace {

class FaultSweep : public RequestTest {
 protected:
  FaultSweep() { rich_.file.Open(medium_); }

  bool FileIsOld() const { return ReadFile(path_) == old_; }

  void ExpectNoTrace() const {
    EXPECT_TRUE(FileIsOld());
    EXPECT_EQ(folder_.Names().size(), 1u);
    EXPECT_THAT(temp_.Names(), testing::IsEmpty());
  }

  void ExpectNewFile() {
    EXPECT_FALSE(FileIsOld());
    RecordedBook saved(application_);
    EXPECT_EQ(saved.Open(medium_), S_OK);
  }

  const Bytes old_ = RichWorkbook().ToZip();
  const FilterMedium medium_ = FileWith(old_);
  RecordedBook rich_{application_};
};

/// Saves with the password of the parameter, or without one.
class FaultSweepOfSave : public FaultSweep, public testing::WithParamInterface<bool> {
 protected:
  FaultSweepOfSave() {
    if (GetParam()) rich_.sink->SetSavePassword(user_.password = u"secret");
  }

  /// The save whose n-th file call fails. None when it makes no such call.
  std::optional<HRESULT> SaveFailingAt(int n) {
    InjectFileFault([&](FileCall) { return --n == 0 ? STG_E_MEDIUMFULL : S_OK; });
    const auto result = rich_.Save(medium_);
    InjectFileFault({});
    return n > 0 ? std::nullopt : std::optional(result);
  }

  /// Ends the process: by a kill at the n-th change from one kind of file call to another, or
  /// else after the save.
  [[noreturn]] void SaveKilledAt(int n) {
    std::optional<FileCall> previous;
    InjectFileFault([&](FileCall call) {
      if (std::exchange(previous, call) != call && --n == 0) raise(SIGKILL);
      return S_OK;
    });
    _exit(rich_.Save(medium_, {.synchronous = true}) == S_OK ? EXIT_SUCCESS : EXIT_FAILURE);
  }
};

INSTANTIATE_TEST_SUITE_P(Encrypted, FaultSweepOfSave, testing::Bool());

TEST_P(FaultSweepOfSave, AnyFileCallMayFail) {
  int n = 1;
  for (; const auto result = SaveFailingAt(n); ++n) {
    ASSERT_EQ(*result, STG_E_MEDIUMFULL) << "call " << n;
    ExpectNoTrace();
  }
  EXPECT_GT(n, 5);
  ExpectNewFile();
}

TEST_P(FaultSweepOfSave, TheProcessMayBeKilledAtAnyStage) {
  int kills = 0;
  for (int status = 0;; ++kills) {
    const TempFolder leftovers;
    const auto child = fork();
    if (child == 0) {
      UseTempFolder(leftovers.PathOf(u""));
      SaveKilledAt(kills + 1);
    }
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) break;
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_TRUE(FileIsOld()) << "stage " << kills + 1;
  }
  EXPECT_GE(kills, 5);
  ExpectNewFile();
}

TEST_P(FaultSweepOfSave, ACancelLeavesNothingBehind) {
  rich_.sink->CancelOn(FilterEvent::RequestBegin);
  EXPECT_EQ(rich_.Save(medium_), kCancelled);
  ExpectNoTrace();
}

/// Answers only the n-th poll with a cancel, so that a later one cannot make up for its loss.
class CancelAtPoll : public xlsb::KBreakIO {
 public:
  CancelAtPoll(ThreadLiteLib::KIOScheduler& scheduler, ThreadLiteLib::ThreadPoolManager& pool,
               int n)
      : KBreakIO(scheduler, pool), pollsLeft_(n) {}

  bool IsCancelled() override { return --pollsLeft_ == 0; }
  bool GetResult() const override { return pollsLeft_ <= 0; }
  bool MayRunOnWorker() const override { return true; }

 private:
  int pollsLeft_;
};

TEST_F(FaultSweep, ASaveMayBeCancelledAtAnyPoll) {
  ThreadLiteLib::KIOScheduler scheduler({});
  int n = 1;
  for (;; ++n) {
    const auto breakIO = MakeCom<CancelAtPoll>(scheduler, application_.ThreadPool(), n);
    const auto result = xlsb::KXlsbWriter({path_, path_, path_}, rich_.book, breakIO.Get()).Save();
    if (!breakIO->GetResult()) break;
    ASSERT_EQ(result, kCancelled) << "poll " << n;
    ExpectNoTrace();
  }
  EXPECT_GT(n, 20);
  ExpectNewFile();
}

TEST_F(FaultSweep, AWrongChecksumInAnyPartFailsTheOpen) {
  for (const auto& [name, content] : Unzip(old_)) {
    const auto zip = WithWrongChecksum(old_, name);
    EXPECT_EQ(RecordedBook(application_).Open(FileWith(zip)), kDamagedPart) << name;
  }
}

// Damage in a long part can read as its end, at which the reader stops.
TEST_F(FaultSweep, AWrongChecksumFarBehindTheLastRecordFailsTheOpen) {
  auto package = MakePackage();
  package.parts[kSheetPart].resize(3 << 20);
  auto zip = package.ToZip();
  EXPECT_EQ(RecordedBook(application_).Open(FileWith(zip)), S_OK);
  zip = WithWrongChecksum(zip, kSheetPart);
  EXPECT_EQ(RecordedBook(application_).Open(FileWith(zip)), kDamagedPart);
}

}  // namespace
}  // namespace test
