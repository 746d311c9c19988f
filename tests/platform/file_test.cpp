/*
 * Writes files through StagedFile, which takes the new content on a stream and puts it in the
 * target's place when Replace is called. The tests look at the folder as well as the content,
 * since a stray name beside the target is a failure too. Faults are injected by a hook that sees
 * each file call and may answer with an error.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include "platform/scope_exit.h"
#include "tests/support/package.h"
#include "tests/support/temp_folder.h"

namespace test {
namespace {

namespace fs = std::filesystem;

void Overwrite(WStrView path) {
  StagedFile file(path);
  WriteAll(file.Stream(), BytesOf("new"));
  file.Replace();
}

TEST(StagedFile, ReplacesWhatALinkPointsAtAndKeepsItsPermissions) {
  const TempFolder folder;
  const auto real = folder.PathOf(u"r\u00E9al");
  const auto link = folder.PathOf(u"link");
  const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  // The old content is longer than the new, so a tail left by writing over it would show.
  WriteFile(real, BytesOf("old and longer"));
  fs::permissions(real, permissions);
  // The link's target is relative, so it must be resolved against the folder of the link.
  fs::create_symlink(u"r\u00E9al", link);

  Overwrite(link);

  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), BytesOf("new"));
  EXPECT_EQ(fs::status(real).permissions(), permissions);
  EXPECT_EQ(folder.Names().size(), 2U);
}

TEST(StagedFile, AnyFailedCallLeavesTheOldFileAndNothingElse) {
  // The hook would otherwise outlast this test and fail the file calls of later ones.
  const ScopeExit reset([] { InjectFileFault({}); });
  // The content is given a name and then the target's, each of which may fail.
  const std::pair<FileCall, int> cases[] = {{FileCall::Create, 1}, {FileCall::Write, 1},
                                            {FileCall::Flush, 1},  {FileCall::Close, 1},
                                            {FileCall::Rename, 1}, {FileCall::Rename, 2}};
  for (const auto& [call, count] : cases) {
    const FileCall failing = call;
    const int nth = count;
    const TempFolder folder;
    const auto path = folder.PathOf(u"book");
    WriteFile(path, BytesOf("old"));
    // Only calls of the failing kind are counted. For Rename and 2, the first rename succeeds and
    // the second fails, which is when the content already has a name that must be removed.
    InjectFileFault([=, calls = 0](FileCall call) mutable {
      return call == failing && ++calls == nth ? STG_E_MEDIUMFULL : S_OK;
    });

    EXPECT_EQ(ResultOf([&] { Overwrite(path); }), STG_E_MEDIUMFULL);
    EXPECT_EQ(ReadFile(path), BytesOf("old"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"book"});
  }
}

// So that a process killed during a save leaves nothing beside the target.
TEST(StagedFile, HasNoNameUntilItReplacesTheTarget) {
  const TempFolder folder;
  const auto path = folder.PathOf(u"book");
  WriteFile(path, BytesOf("old"));
  StagedFile file(path);
  WriteAll(file.Stream(), BytesOf("new"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"book"});
  file.Replace();
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"book"});
  EXPECT_EQ(ReadFile(path), BytesOf("new"));
}

TEST(File, NamesTheCauseOfAFailure) {
  const TempFolder folder;
  EXPECT_EQ(ResultOf([&] { OpenFileStream(folder.PathOf(u"none"), FileMode::Read); }),
            STG_E_FILENOTFOUND);
  // A missing folder is told apart from a missing file, and a target that is itself a folder is
  // refused.
  EXPECT_EQ(ResultOf([&] { Overwrite(folder.PathOf(u"none/book")); }), STG_E_PATHNOTFOUND);
  EXPECT_EQ(ResultOf([&] { Overwrite(folder.PathOf(u".")); }), STG_E_ACCESSDENIED);
}

}  // namespace
}  // namespace test
