#include "filter/core/temp_files.h"

#include <QDir>

#include "platform/qt_text.h"

namespace xlsb {

WStr TempFileList::MakeTempFile() {
  // Qt answers an empty path for a folder that is missing, which would mean the current one.
  const auto folder = QDir::tempPath();
  if (folder.isEmpty()) Throw(E_FAIL);
  return files_.emplace_back(CreateAnonymousFile(ToWStr(folder))).path;
}

WStr TempFileList::MakeTempCopy(IStream& source) {
  const auto path = MakeTempFile();
  auto& copy = *files_.back().keeper;
  CopyStream(source, copy);
  ThrowIfFailed(copy.Commit());
  return path;
}

}  // namespace xlsb
