#pragma once

#include <memory>

#include "filter/core/temp_files.h"
#include "platform/storage.h"

class IKFilterEventNotify;
class SpreadsheetDocument;

namespace xlsx_tools {

/// Makes a package readable outside an open request, whether it is a file, lies in a storage or is
/// encrypted. It deletes only the files that it has made.
class ReadFileHlp {
 public:
  /// With a storage, its package is read, or else the file. A failure is thrown and leaves the
  /// opener closed. An encrypted package needs `notify`.
  void OpenFile(WStrView path, IStorage* storage, IKFilterEventNotify* notify);

  /// The position of `source` stays as it is.
  void OpenStream(IStream& source, IKFilterEventNotify* notify);

  /// Null when the source is no package. The document must not be used after Close.
  std::unique_ptr<SpreadsheetDocument> OpenDocument() const;

  /// The file that holds the plain package; empty when that is in memory.
  const WStr& GetTempPath() const { return path_; }

  void Close();

 private:
  void Decrypt(IStorage& container, IKFilterEventNotify* notify);
  WStr ExtractPackage(WStrView path, const IStorage* storage);

  xlsb::TempFileList files_;
  WStr path_;
  ComPtr<IStream> memory_;
};

}  // namespace xlsx_tools
