#include "filter/core/temp_files.h"

#include <QDir>
#include <algorithm>

#include "platform/qt_text.h"
#include "sdk/results.h"

namespace xlsb {

WStr TempFileList::MakeTempFile() {
  // Qt answers an empty path for a folder that is missing, which would mean the current one.
  const auto folder = QDir::tempPath();
  if (folder.isEmpty()) Throw(kTempFileFailed);
  // A folder that cannot be reached is its own fault, and not that of the file of the request. A
  // full disk says so itself.
  const auto result = ResultOf([&] { files_.emplace_back(CreateAnonymousFile(ToWStr(folder))); });
  constexpr HRESULT kFolderFaults[] = {STG_E_FILENOTFOUND, STG_E_PATHNOTFOUND, STG_E_ACCESSDENIED,
                                       E_FAIL};
  if (std::ranges::count(kFolderFaults, result) > 0) Throw(kTempFileFailed);
  ThrowIfFailed(result);
  return files_.back().path;
}

WStr TempFileList::MakeTempCopy(IStream& source) {
  const auto path = MakeTempFile();
  auto& copy = *files_.back().keeper;
  CopyStream(source, copy);
  ThrowIfFailed(copy.Commit());
  return path;
}

}  // namespace xlsb
