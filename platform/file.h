// Files as streams. Every write to a file goes through here.
#pragma once

#include <functional>

#include "platform/stream.h"

class FileStream;

enum class FileMode {
  Read,
  /// An existing file, for reading and writing.
  Update,
  /// Made, or emptied, for reading and writing; a new file is private to the user.
  Create,
};

/// Throws the cause when the file cannot be opened. Commit does not wait for the disk: a file that
/// must outlast a crash is written as a StagedFile.
ComPtr<IStream> OpenFileStream(WStrView path, FileMode mode);

bool FileExists(WStrView path);

/// A file without a name, private to the process, so that nothing is left of it when the process
/// ends, however it ends. Every stream that opens `path` reaches it while `keeper` is held.
struct AnonymousFile {
  ComPtr<IStream> keeper;
  WStr path;
};

/// On the file system of `folder`. Throws the cause when it cannot be made.
AnonymousFile CreateAnonymousFile(WStrView folder);

/// The next content of a file. It is written beside the file, which is untouched until Replace
/// succeeds; without that, the destructor leaves no trace. Where the file system allows, the
/// content has no name until Replace, so that not even a killed process leaves one.
class StagedFile {
 public:
  /// A symbolic link is followed, and an existing file's permissions are kept. Throws.
  explicit StagedFile(WStrView target);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  IStream& Stream() const;

  /// Flushes the content to the disk and puts it in the target's place. Throws.
  void Replace();

 private:
  std::string target_;
  /// The name that the content takes before it takes the target's.
  std::string staging_;
  /// Whether the content has that name now.
  bool named_ = false;
  ComPtr<FileStream> stream_;
};

/// The calls that change a file, each of which can fail. Rename stands also for the call that
/// gives a file without a name its first one.
enum class FileCall { Create, Write, Flush, Close, Rename };

/// For tests: `fault` is asked before each such call, which fails with a failure that it returns.
/// An empty function ends this. Not to be called during a request.
void InjectFileFault(std::function<HRESULT(FileCall)> fault);
