#include "filter/core/temp_files.h"

#include <QDir>
#include <QTemporaryFile>

#include "platform/file.h"
#include "platform/qt_text.h"

namespace xlsb {

TempFileRegistry TempFileRegistry::instance_;

bool TempFileRegistry::Remove(const WStr& path) {
  if (QFile::remove(ToQString(path)) || !FileExists(path)) return true;
  const std::lock_guard lock(instance_.mutex_);
  instance_.leftOver_.insert(path);
  return false;
}

void TempFileRegistry::RemoveAll() {
  for (const auto& path : leftOver_) QFile::remove(ToQString(path));
}

WStr TempFileList::MakeTempFile() {
  // Qt answers an empty path for a folder that is missing, which would mean the current one.
  const auto folder = QDir::tempPath();
  if (folder.isEmpty()) Throw(E_FAIL);
  QTemporaryFile file(QDir(folder).absoluteFilePath(ToQString(prefix_)));
  file.setAutoRemove(false);
  if (!file.open()) Throw(E_FAIL);
  return paths_.emplace_back(ToWStr(file.fileName()));
}

WStr TempFileList::MakeTempCopy(IStream& source) {
  auto path = MakeTempFile();
  const auto copy = OpenFileStream(path, FileMode::Update);
  CopyStream(source, *copy);
  ThrowIfFailed(copy->Commit());
  return path;
}

void TempFileList::Clear() {
  for (const auto& path : paths_) TempFileRegistry::Remove(path);
  paths_.clear();
}

}  // namespace xlsb
