#include "filter/core/temp_files.h"

#include <QDir>

#include "platform/qt_text.h"
#include "sdk/results.h"

namespace xlsb {

WStr TempFileList::MakeTempFile() {
  // Qt answers an empty path for a folder that is missing, which would mean the current one.
  const auto folder = QDir::tempPath();
  if (folder.isEmpty()) Throw(kTempFileFailed);
  // Whatever the cause, it is the folder's fault and not that of the file of the request.
  const auto result = ResultOf([&] { files_.emplace_back(CreateAnonymousFile(ToWStr(folder))); });
  if (result == E_OUTOFMEMORY) Throw(result);
  if (Failed(result)) Throw(kTempFileFailed);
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
