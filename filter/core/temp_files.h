#pragma once

#include "platform/file.h"

namespace xlsb {

/// Temporary files for the plain form of a package. They have no names, so that a killed process
/// leaves no plain copy of an encrypted workbook behind: each is reached by its path while the list
/// holds it, and is gone with the list.
class TempFileList {
 public:
  TempFileList() = default;
  TempFileList(const TempFileList&) = delete;
  TempFileList& operator=(const TempFileList&) = delete;

  /// A new, empty file in the folder for temporary files. Throws kTempFileFailed when none can be
  /// made there, or when there is no such folder.
  WStr MakeTempFile();

  /// A new file with the content of `source`.
  WStr MakeTempCopy(IStream& source);

  void Clear() { files_.clear(); }

 private:
  std::vector<AnonymousFile> files_;
};

}  // namespace xlsb
