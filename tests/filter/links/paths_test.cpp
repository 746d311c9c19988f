/*
 * Checks how links to other workbooks pass between a full path and the forms a file stores:
 * encoded virtual paths, relationship targets and startup folder links. Each table row gives the
 * document's own place as well as the path, because the stored form is relative to it. StoredLink
 * writes one link into a fresh package in memory and reads the relationship back, and the
 * resolving functions lead the other way. The startup folder test changes host settings that
 * outlive its objects, so it puts them back on leaving.
 */
#include <gmock/gmock.h>

#include "filter/core/link_targets.h"
#include "filter/core/startup_folders.h"
#include "filter/core/virtual_path.h"
#include "filter/core/windows_path.h"
#include "host/application/settings.h"
#include "platform/scope_exit.h"
#include "platform/text.h"
#include "sdk/book_settings.h"
#include "sdk/package_parts.h"
#include "tests/support/round_trip.h"
#include "tests/support/temp_folder.h"

namespace test {
namespace {

using namespace xlsb;

/// The codes are spelt <1> to <8>.
WStr Coded(WStrView text) {
  WStr coded(text);
  // Each mark is replaced by the single character of that value, so <1><1>C becomes three
  // characters: 1, 1 and the letter C.
  for (char16_t code = 1; code <= 8; ++code) {
    coded = ReplaceAll(coded, u"<" + IntToText(code) + u">", WStr(1, code));
  }
  return coded;
}

/// The last word of the relationship's type, and its target.
std::string StoredLink(WStrView path, WStrView document) {
  SharedApplication();
  const auto stream = CreateMemoryStream();
  const auto package = SpreadsheetDocument::Create(*stream);
  auto& part = package->AddWorkbookPart();
  const auto& link =
      *part.FindRelationship(AddExternalLinkPathRelationship(part, {WStr(path)}, document));
  // The type is a URL, and splitting it as a path leaves what follows its last slash, such as
  // externalLinkPath.
  return ToUtf8(WStr(SplitPath(link.type).fileName) + u" " + link.target);
}

TEST(VirtualPath, EncodesAndDecodesAgainstTheDocument) {
  const struct {
    WStrView document, path, encoded;
  } cases[] = {
      {uR"(D:\a.xlsb)", uR"(C:\dir\b.xlsx)", u"<1><1>Cdir<3>b.xlsx"},
      {uR"(C:\DOCS\a.xlsb)", uR"(C:\DOCS\sub\b.xlsx)", u"<1>sub<3>b.xlsx"},
      {uR"(C:\docs\a.xlsb)", uR"(C:\v1..2\b.xlsx)", u"<1><2>v1..2<3>b.xlsx"},
      {uR"(C:\docs\a.xlsb)", uR"(\\srv\share\b.xlsx)", u"<1><1>@srv<3>share<3>b.xlsx"},
      {uR"(\\srv\s\a.xlsb)", uR"(\\srv\t\b.xlsx)", u"<1><1>@srv<3>t<3>b.xlsx"},
      {u"/home/a.xlsb", uR"(\home\b.xlsx)", u"<1>b.xlsx"},
      {u"/home/a.xlsb", uR"(\\srv\b.xlsx)", u"<1><1>@srv<3>b.xlsx"},
      {u"/home/a.xlsb", u"ftp://h/b", u"<1><5>\tftp://h/b"},
  };
  for (const auto& [document, path, encoded] : cases) {
    EXPECT_EQ(EncodeVirtualPath(path, document), Coded(encoded)) << ToUtf8(path);
    EXPECT_EQ(ToUtf8(DecodeEncodedBookPath(Coded(encoded), document)), ToUtf8(path));
  }
}

TEST(VirtualPath, DecodesWhatOnlyOtherProgramsWrite) {
  // Longer than the 260 characters of MAX_PATH, and it must come through uncut.
  const WStr longName(300, u'n');
  // Code 4 climbs one folder, so from E:\x\y it leads to E:\x, and climbing three times from two
  // folders stops at the root. A lone code 2 means the document itself. Text that does not begin
  // with code 1 is returned as it stands.
  const std::pair<WStr, WStr> cases[] = {
      {u"<1><2>", uR"(E:\x\y\a.xlsb)"},
      {u"<1><4>z<3>b.xls", uR"(E:\x\z\b.xls)"},
      {u"<1><4><4><4>b.xls", uR"(E:\b.xls)"},
      {u"<1><8>b.xla", uR"(E:\x\y\b.xla)"},
      {u"<1>" + longName, uR"(E:\x\y\)" + longName},
      {u"<1><1>", u""},
      {u"<1><5>", u""},
      {u"plain.xls", u"plain.xls"},
  };
  for (const auto& [encoded, path] : cases) {
    EXPECT_EQ(ToUtf8(DecodeEncodedBookPath(Coded(encoded), uR"(E:\x\y\a.xlsb)")), ToUtf8(path));
  }
  // In this form code 3 does not part folders; the first one divides the prefix from the path.
  const auto link = DecodeEncodedFilePath(Coded(u"Word.Document<3>C:\\a.doc"), {});
  EXPECT_EQ(link.prefix, u"Word.Document");
  EXPECT_EQ(link.path, u"C:\\a.doc");
}

TEST(LinkTargets, AreMadeFromPathsAndLeadBackToThem) {
  // A percent sign in a file name is escaped, so b%20 is stored as b%2520 and one decoding gives
  // b%20 again. In a URL the escapes already present stay, and only the space is changed.
  const struct {
    WStrView document, path, target;
  } cases[] = {
      {uR"(C:\docs\a.xlsb)", uR"(D:\x\b y.xlsx)", uR"(file:///D:\x\b%20y.xlsx)"},
      {uR"(C:\docs\a.xlsb)", uR"(C:\docs\100%.xlsx)", u"100%25.xlsx"},
      {uR"(C:\docs\a.xlsb)", uR"(C:\other\b%20.xlsx)", u"/other/b%2520.xlsx"},
      {uR"(\\srv\share\a.xlsb)", uR"(\\srv\share\x\b.xlsx)", u"/share/x/b.xlsx"},
      {uR"(\\srv\share\a.xlsb)", uR"(\\far\share\b.xlsx)", uR"(\\far\share\b.xlsx)"},
      {u"/home/a.xlsb", uR"(\home\b.xlsx)", u"b.xlsx"},
      {u"/home/a.xlsb", uR"(\\srv\share\b.xlsx)", uR"(file:///\\srv\share\b.xlsx)"},
      {u"/home/a.xlsb", u"https://h/a b%5B%252F.xlsx", u"https://h/a%20b%5B%252F.xlsx"},
  };
  for (const auto& [document, path, target] : cases) {
    EXPECT_EQ(StoredLink(path, document), "externalLinkPath " + ToUtf8(target));
    EXPECT_EQ(ToUtf8(ResolveExternalBookPathByKind({.target = WStr(target)}, document, {}).path),
              ToUtf8(path));
  }
  // The tab and the closing backslash are dropped, so this path cannot be led back and stands
  // outside the table.
  EXPECT_EQ(StoredLink(u"C:\\docs\\b\t.xlsx\\", u"C:\\docs\\a.xlsb"), "externalLinkPath b.xlsx");
}

TEST(LinkTargets, BeginAtTheShareInFilesOfNewerVersions) {
  const auto resolve = [](WStr version, WStr build) {
    return ResolveExternalBookPathByKind({.target = u"/x/b.xlsx"}, uR"(\\srv\share\d\a.xlsb)",
                                         {u"xl", version, u"", build})
        .path;
  };
  // Build 9302 of version 5 is the first whose rooted target begins below the share instead of at
  // it. The build counts only within its version: 6 with build 1 is newer.
  EXPECT_EQ(resolve(u"5", u"9301"), uR"(\\srv\x\b.xlsx)");
  EXPECT_EQ(resolve(u"5", u"9302"), uR"(\\srv\share\x\b.xlsx)");
  EXPECT_EQ(resolve(u"6", u"1"), uR"(\\srv\share\x\b.xlsx)");
}

TEST(StartupFolders, AreSearchedAsFarAsTheFeaturesAllow) {
  const TempFolder folder;
  const auto root = folder.PathOf(u"");
  for (const auto* below : {u"Microsoft/Excel/XLSTART", u"Library"}) {
    std::filesystem::create_directories(ToUtf8(root + below));
    WriteFile(root + below + u"/b.xla", {});
  }
  const auto setRoots = [](const std::optional<WStr>& path) {
    host::SetRegistryValue(RegistryRoot::Application, u"Folders", u"AppData", path);
    host::SetRegistryValue(RegistryRoot::Machine,
                           u"Software/Microsoft/Office/14.0/Common/InstallRoot", u"Path", path);
  };
  const auto setFeatures = [](u32 excelFolder, u32 versions) {
    host::SetFeatureState(HostFeature::ExcelStartupFolder, excelFolder);
    host::SetFeatureState(HostFeature::OfficeFolders, versions);
  };
  // Made before the first change, so the settings are put back however the test is left. It goes
  // before the folder and the two functions it calls, since locals are destroyed in reverse order.
  const ScopeExit restore([&] {
    setRoots({});
    setFeatures(0, 0);
  });
  setRoots(root);
  // No file is written here, yet this path is the answer while the features are off.
  const auto own = WithBackslashes(root + u"zendral/vyx/XLSTART/b.xla");
  const auto excel = WithBackslashes(root + u"Microsoft/Excel/XLSTART/b.xla");
  const auto library = WithBackslashes(root + u"Library/b.xla");
  const auto resolve = [](FolderKind kind) {
    return ResolveExternalBookPath(kind, u"b.xla", u"C:\\d\\a.xlsb");
  };

  EXPECT_EQ(resolve(FolderKind::Startup), own);
  EXPECT_EQ(resolve(FolderKind::AlternateStartup), own);
  EXPECT_EQ(resolve(FolderKind::Library), u"C:\\d\\b.xla");
  // The folder is recognised whatever the case of its letters, and the file name keeps the case it
  // was given.
  EXPECT_EQ(StoredLink(ToUpper(own), u"/a.xlsb"), "xlStartup B.XLA");
  EXPECT_THAT(StoredLink(library, u"/a.xlsb"), testing::StartsWith("externalLinkPath"));

  setFeatures(1, 0x20);
  EXPECT_EQ(resolve(FolderKind::Startup), excel);
  EXPECT_EQ(resolve(FolderKind::AlternateStartup), excel);
  EXPECT_EQ(resolve(FolderKind::Library), library);
  EXPECT_EQ(StoredLink(library, u"/a.xlsb"), "xlLibrary b.xla");
}

}  // namespace
}  // namespace test
