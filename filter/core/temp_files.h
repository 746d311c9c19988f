#pragma once

#include <mutex>
#include <set>

#include "platform/stream.h"

namespace xlsb {

/// Deletes temporary files, and tries again at unload for those that resist.
class TempFileRegistry {
 public:
  /// True when the file is gone.
  static bool Remove(const WStr& path);

 private:
  ~TempFileRegistry() { RemoveAll(); }

  void RemoveAll();

  static TempFileRegistry instance_;

  std::mutex mutex_;
  std::set<WStr> leftOver_;
};

/// Temporary files that are deleted with the list.
class TempFileList {
 public:
  /// The names of the files begin with `prefix`.
  explicit TempFileList(WStrView prefix = u"xlsb") : prefix_(prefix) {}
  TempFileList(const TempFileList&) = delete;
  TempFileList& operator=(const TempFileList&) = delete;
  ~TempFileList() { Clear(); }

  /// A new, empty file that only the user can read. Throws E_FAIL when none can be made.
  WStr MakeTempFile();

  /// A new file with the content of `source`.
  WStr MakeTempCopy(IStream& source);

  void Clear();

 private:
  WStr prefix_;
  std::vector<WStr> paths_;
};

}  // namespace xlsb
