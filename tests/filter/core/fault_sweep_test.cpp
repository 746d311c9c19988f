// Whatever goes wrong, and whenever, a request on a workbook with many features says so and spares
// the file.

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/injected_cancel.h"
#include "platform/storage.h"
#include "tests/filter/core/request_fixture.h"
#include "tests/support/rich_workbook.h"

namespace test {
namespace {

class FaultSweep : public RequestTest {
 protected:
  FaultSweep() { rich_.file.Open(medium_); }

  Bytes old_ = RichWorkbook().ToZip();
  const FilterMedium medium_ = FileWith(old_);
  RecordedBook rich_{application_};
};

struct SaveCase {
  const char* name;
  /// The old file, and so the new one, has a password.
  bool encrypted;
  /// Saved as a new file beside the old one, which it must not touch.
  bool toNewFile;
};

class FaultSweepOfSave : public FaultSweep, public testing::WithParamInterface<SaveCase> {
 protected:
  FaultSweepOfSave() {
    if (!GetParam().encrypted) return;
    user_.password = u"secret";
    // A low spin count keeps each of hundreds of saves quick, which begin by decrypting it.
    old_ = Encrypted(old_, *user_.password, 10);
    encrypted_.file.Open(FileWith(old_));
  }

  RecordedBook& Book() { return GetParam().encrypted ? encrypted_ : rich_; }
  WStr Target() const { return GetParam().toNewFile ? folder_.PathOf(u"Neu 新.xlsb") : path_; }

  HRESULT Save(const host::SaveOptions& options = {}) {
    return Book().Save(FilterMedium::OfPath(Target()), options);
  }

  /// The old file is as it was, and nothing else is left: no new file, no temporary one.
  void ExpectNoTrace() const {
    EXPECT_EQ(ReadFile(path_), old_);
    EXPECT_EQ(folder_.Names().size(), 1u);
    EXPECT_THAT(temp_.Names(), testing::IsEmpty());
  }

  void ExpectNewFile() {
    EXPECT_EQ(ReadFile(path_) == old_, GetParam().toNewFile);
    const auto target = FilterMedium::OfPath(Target());
    RecordedBook saved(application_);
    EXPECT_EQ(saved.Open(target), S_OK);
    EXPECT_EQ(StgIsStorage(*OpenFileStream(target.path, FileMode::Read)), GetParam().encrypted);
  }

  /// The save whose n-th file call fails. None when it makes no such call.
  std::optional<HRESULT> SaveFailingAt(int n) {
    InjectFileFault([&](FileCall) { return --n == 0 ? STG_E_MEDIUMFULL : S_OK; });
    const auto result = Save();
    InjectFileFault({});
    return n > 0 ? std::nullopt : std::optional(result);
  }

  /// The save whose n-th poll for a cancel finds one, and no other poll does, so that a later poll
  /// cannot make up for a cancel that was missed. None when it polls fewer times.
  std::optional<HRESULT> SaveCancelledAt(int n) {
    std::atomic<int> polls = 0;
    InjectCancel([&] { return ++polls == n; });
    const auto result = Save();
    InjectCancel({});
    return polls < n ? std::nullopt : std::optional(result);
  }

  /// Ends the process: by a kill at the n-th change from one kind of file call to another, or
  /// else after the save.
  [[noreturn]] void SaveKilledAt(int n) {
    std::optional<FileCall> previous;
    InjectFileFault([&](FileCall call) {
      if (std::exchange(previous, call) != call && --n == 0) raise(SIGKILL);
      return S_OK;
    });
    _exit(Save({.synchronous = true}) == S_OK ? EXIT_SUCCESS : EXIT_FAILURE);
  }

  RecordedBook encrypted_{application_};
};

INSTANTIATE_TEST_SUITE_P(, FaultSweepOfSave,
                         testing::Values(SaveCase{"Replaced", false, false},
                                         SaveCase{"SavedAs", false, true},
                                         SaveCase{"EncryptedReplaced", true, false},
                                         SaveCase{"EncryptedSavedAs", true, true}),
                         [](const auto& info) { return info.param.name; });

TEST_P(FaultSweepOfSave, AnyFileCallMayFail) {
  int n = 1;
  for (; const auto result = SaveFailingAt(n); ++n) {
    ASSERT_EQ(*result, STG_E_MEDIUMFULL) << "call " << n;
    ExpectNoTrace();
  }
  EXPECT_GT(n, 6);
  ExpectNewFile();
}

TEST_P(FaultSweepOfSave, ASaveMayBeCancelledAtAnyPoll) {
  int n = 1;
  for (; const auto result = SaveCancelledAt(n); ++n) {
    ASSERT_EQ(*result, kCancelled) << "poll " << n;
    ExpectNoTrace();
  }
  EXPECT_GT(n, 20);
  ExpectNewFile();
}

TEST_P(FaultSweepOfSave, ACancelLeavesNothingBehind) {
  Book().sink->CancelOn(FilterEvent::RequestBegin);
  EXPECT_EQ(Save(), kCancelled);
  ExpectNoTrace();
}

// A killed save leaves the old file, or none, and nothing else: no unfinished new file beside it,
// and no plain copy of an encrypted one.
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
    ASSERT_EQ(ReadFile(path_), old_) << "stage " << kills + 1;
    ASSERT_EQ(FileExists(Target()), !GetParam().toNewFile) << "stage " << kills + 1;
    EXPECT_THAT(leftovers.Names(), testing::IsEmpty()) << "stage " << kills + 1;
    EXPECT_EQ(folder_.Names().size(), 1u) << "stage " << kills + 1;
  }
  EXPECT_GE(kills, 5);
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
