/*
 * Translates both ways between special folders and paths: a folder kind and a name become a full
 * path, and a full path is matched to the folder that holds it. Both directions build a list of
 * candidates from the user's application data, the settings and the registry, and the first hit
 * wins, so the order of the lists is the priority. An empty string stands for a folder that is not
 * available and is skipped.
 */
#include "filter/core/startup_folders.h"

#include "filter/core/windows_path.h"
#include "platform/bits.h"
#include "platform/file.h"
#include "platform/text.h"
#include "sdk/settings.h"

namespace xlsb {
namespace {

struct OfficeVersion {
  RegistryRoot root;
  /// Its bit in HostFeature::OfficeFolders.
  Flag enabled;
  WStrView number;
};

// Compared with the whole mask, not as a flag: if other bits are set too, only the versions' own
// flags count.
constexpr u32 kAllOfficeVersions = 1;

constexpr OfficeVersion kOfficeVersions[] = {
    {RegistryRoot::Office15, Flag{4}, u"15.0"},
    {RegistryRoot::Office14, Flag{5}, u"14.0"},
    {RegistryRoot::Office12, Flag{6}, u"12.0"},
    {RegistryRoot::Office11, Flag{7}, u"11.0"},
};

std::vector<OfficeVersion> SearchedVersions() {
  const auto mask = _zof_QueryFeatureState(HostFeature::OfficeFolders);
  std::vector<OfficeVersion> versions;
  for (const auto& version : kOfficeVersions) {
    if (mask == kAllOfficeVersions || version.enabled.In(mask)) versions.push_back(version);
  }
  return versions;
}

/// Ends with a backslash; empty when `parent` is.
WStr Folder(WStrView parent, WStrView below = {}) {
  // Without this test a missing setting would turn into a path such as "\Library\".
  if (parent.empty()) return {};
  return WithBackslashes(parent) + (IsPathSeparator(parent.back()) ? u"" : u"\\") + WStr(below);
}

WStr GetHostXlstartPath() { return Folder(UserAppDataFolder(), u"zendral\\vyx\\XLSTART\\"); }
WStr GetExcelXlstartPath() { return Folder(UserAppDataFolder(), u"Microsoft\\Excel\\XLSTART\\"); }

WStr GetHostAltStartupPath() { return Folder(AlternateStartupFolder()); }

WStr GetAltStartupPath(const OfficeVersion& version) {
  return Folder(_zof_RegQueryValue(version.root, u"Options", u"AltStartup"));
}

WStr GetOfficeInstallRoot(const OfficeVersion& version) {
  // The version's own root comes first; for 15.0 the second try reads
  // Software/Microsoft/Office/15.0/Common/InstallRoot under the machine root.
  const auto root = _zof_RegQueryValue(version.root, u"InstallRoot", u"Path");
  if (!root.empty()) return root;
  const auto key = u"Software/Microsoft/Office/" + WStr(version.number) + u"/Common/InstallRoot";
  return _zof_RegQueryValue(RegistryRoot::Machine, key, u"Path");
}

WStr GetLibraryPath(const OfficeVersion& version) {
  return Folder(GetOfficeInstallRoot(version), u"Library\\");
}

/// The first of `folders` that has the file, else `fallback`, with the file's name.
WStr FindInStartupFolders(const std::vector<WStr>& folders, WStrView name, const WStr& fallback) {
  const auto file = WithBackslashes(name);
  for (const auto& folder : folders) {
    // The test uses forward slashes and the answer backslashes: for folder "C:\A\" and name
    // "b.xlsb" it looks for "C:/A/b.xlsb" and returns "C:\A\b.xlsb".
    if (!folder.empty() && FileExists(ReplaceAll(folder + file, u"\\", u"/"))) return folder + file;
  }
  // Not tested for existence, so the caller can get the path of a file that is not there.
  return fallback + file;
}

WStr ResolveInStartup(WStrView name) {
  const auto own = GetHostXlstartPath();
  std::vector<WStr> folders;
  // With the feature off the list stays empty, and the host's folder is the answer without a look
  // at the disk.
  if (_zof_QueryFeatureState(HostFeature::ExcelStartupFolder) != 0) {
    folders = {own, GetExcelXlstartPath()};
  }
  return FindInStartupFolders(folders, name, own);
}

WStr ResolveInAlternateStartup(WStrView name) {
  auto own = GetHostAltStartupPath();
  if (own.empty()) own = GetHostXlstartPath();
  std::vector<WStr> folders;
  for (const auto& version : SearchedVersions()) {
    if (folders.empty()) {
      // The first version brings in the common folders, later ones only their own. With 15.0 and
      // 14.0 the order is own, alternate of 15.0, Excel's XLSTART, alternate of 14.0.
      folders = {own, GetAltStartupPath(version), GetExcelXlstartPath()};
    } else {
      folders.push_back(GetAltStartupPath(version));
    }
  }
  return FindInStartupFolders(folders, name, own);
}

WStr ResolveInLibrary(WStrView name, WStrView documentPath) {
  std::vector<WStr> folders;
  for (const auto& version : SearchedVersions()) folders.push_back(GetLibraryPath(version));
  // A library file that is not found is placed in the document's folder.
  return FindInStartupFolders(folders, name, WithBackslashes(FolderOf(documentPath)));
}

}  // namespace

WStr ResolveExternalBookPath(FolderKind kind, WStrView name, WStrView documentPath) {
  switch (kind) {
    case FolderKind::Startup: return ResolveInStartup(name);
    case FolderKind::AlternateStartup: return ResolveInAlternateStartup(name);
    case FolderKind::Library: return ResolveInLibrary(name, documentPath);
    default: return WStr(name);
  }
}

std::optional<StartupMatch> ExternalPathStartupKind(WStrView path) {
  std::vector<std::pair<FolderKind, WStr>> folders{
      {FolderKind::Startup, GetHostXlstartPath()},
      {FolderKind::AlternateStartup, GetHostAltStartupPath()}};
  for (const auto& version : SearchedVersions()) {
    // Repeated for each version, which changes nothing because the first match wins.
    folders.emplace_back(FolderKind::Startup, GetExcelXlstartPath());
    folders.emplace_back(FolderKind::AlternateStartup, GetAltStartupPath(version));
    folders.emplace_back(FolderKind::Library, GetLibraryPath(version));
  }
  for (const auto& [kind, folder] : folders) {
    // An empty folder would be a prefix of every path. The length includes the final backslash:
    // "C:\Lib\" gives 7, so "C:\Lib\a.xlsb" leaves "a.xlsb".
    if (!folder.empty() && StartsWithNoCase(path, folder)) return {{kind, folder.size()}};
  }
  return std::nullopt;
}

}  // namespace xlsb
