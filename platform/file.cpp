#include "platform/file.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/mapping.h"
#include "platform/scope_exit.h"
#include "platform/text.h"

namespace {

constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;
constexpr mode_t kSharedAsUmaskAllows = DEFFILEMODE;

constexpr auto kCauses = MakeMapping<int, HRESULT>({
    {ENOENT, STG_E_FILENOTFOUND},
    {ENOTDIR, STG_E_PATHNOTFOUND},
    {ENAMETOOLONG, STG_E_PATHNOTFOUND},
    {ELOOP, STG_E_PATHNOTFOUND},
    {EACCES, STG_E_ACCESSDENIED},
    {EPERM, STG_E_ACCESSDENIED},
    {EROFS, STG_E_ACCESSDENIED},
    {EISDIR, STG_E_ACCESSDENIED},
    {ENOSPC, STG_E_MEDIUMFULL},
    {EDQUOT, STG_E_MEDIUMFULL},
    {EFBIG, STG_E_MEDIUMFULL},
    {ENOMEM, E_OUTOFMEMORY},
});

std::function<HRESULT(FileCall)> injectedFault;

HRESULT LastError(HRESULT otherwise) { return kCauses.Forward(errno).value_or(otherwise); }

/// Makes a system call that changes a file and answers a negative number when it fails.
template <class SystemCall>
HRESULT Change(FileCall kind, SystemCall call) {
  if (const auto fault = injectedFault ? injectedFault(kind) : S_OK; Failed(fault)) return fault;
  while (call() < 0) {
    if (errno != EINTR) return LastError(STG_E_WRITEFAULT);
  }
  return S_OK;
}

int CreateFile(const std::string& path, int flags, mode_t permissions) {
  int descriptor = -1;
  const auto result = Change(FileCall::Create, [&] {
    return descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | flags, permissions);
  });
  ThrowIfFailed(result == STG_E_FILENOTFOUND ? STG_E_PATHNOTFOUND : result);
  return descriptor;
}

std::filesystem::path FollowLinks(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;
  for (int links = 0; links < kMaxLinks; ++links) {
    std::error_code notALink;
    const auto target = std::filesystem::read_symlink(path, notALink);
    if (notALink) return path;
    path = path.parent_path() / target;
  }
  Throw(STG_E_PATHNOTFOUND);
}

std::string ProcessPathOf(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

/// Makes a rename durable. The new content is already in place, so a failure here changes nothing.
void SyncFolderOf(const std::filesystem::path& file) {
  const int folder = open((file.parent_path() / ".").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  fsync(folder);
  close(folder);
}

}  // namespace

class FileStream : public Implements<IStream> {
 public:
  explicit FileStream(int descriptor) : descriptor_(descriptor) {}

  /// Has the disk take each few megabytes as they are written, so that the flush at the end
  /// waits for little more than the last of them.
  void WriteBackAsWritten() { writesBack_ = true; }
  ~FileStream() override {
    if (descriptor_ >= 0) close(descriptor_);
  }

  HRESULT Read(std::span<u8> buffer, size_t& read) override {
    for (read = 0; read < buffer.size();) {
      const auto count = pread(descriptor_, &buffer[read], buffer.size() - read, position_);
      if (count == 0) break;
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return LastError(STG_E_READFAULT);
      read += count;
      position_ += count;
    }
    return S_OK;
  }

  HRESULT Write(ByteView bytes, size_t& written) override {
    for (written = 0; written < bytes.size();) {
      ssize_t count = 0;
      const auto result = Change(FileCall::Write, [&] {
        return count = pwrite(descriptor_, &bytes[written], bytes.size() - written, position_);
      });
      if (Failed(result)) return result;
      written += count;
      position_ += count;
    }
    if (writesBack_ && position_ >= writtenBack_ + kWriteBackStep) {
      // Only a hint: the flush reports whatever fails.
      sync_file_range(descriptor_, writtenBack_, position_ - writtenBack_, SYNC_FILE_RANGE_WRITE);
      writtenBack_ = position_;
    }
    return S_OK;
  }

  HRESULT Seek(u64 position) override {
    position_ = static_cast<off_t>(position);
    return S_OK;
  }

  HRESULT SetSize(u64 size) override {
    return Change(FileCall::Write,
                  [&] { return ftruncate(descriptor_, static_cast<off_t>(size)); });
  }

  HRESULT Commit() override { return S_OK; }
  u64 Position() const override { return position_; }

  u64 Size() const override {
    struct stat status {};
    return fstat(descriptor_, &status) == 0 ? status.st_size : 0;
  }

  /// Only a privileged user can give a file away; anyone else keeps at least the group.
  bool TakeOwnerOf(const struct stat& model) const {
    return fchown(descriptor_, model.st_uid, model.st_gid) == 0 ||
           fchown(descriptor_, static_cast<uid_t>(-1), model.st_gid) == 0;
  }

  /// Some file systems have no permissions to set, which is no reason to refuse a save.
  void TakePermissionsOf(const struct stat& model) const {
    const mode_t withheld = TakeOwnerOf(model) ? 0 : S_IRWXG;
    fchmod(descriptor_, model.st_mode & ACCESSPERMS & ~withheld);
  }

  int Descriptor() const { return descriptor_; }

  void FlushAndClose() {
    ThrowIfFailed(Change(FileCall::Flush, [&] { return fsync(descriptor_); }));
    ThrowIfFailed(Change(FileCall::Close, [&] { return close(std::exchange(descriptor_, -1)); }));
  }

 private:
  static constexpr off_t kWriteBackStep = 4 << 20;

  int descriptor_;
  off_t position_ = 0;
  bool writesBack_ = false;
  off_t writtenBack_ = 0;
};

ComPtr<IStream> OpenFileStream(WStrView path, FileMode mode) {
  const auto name = ToUtf8(path);
  if (mode == FileMode::Create) return MakeCom<FileStream>(CreateFile(name, O_TRUNC, kPrivate));

  // Without O_NONBLOCK, opening a named pipe would wait for a writer.
  const int access = mode == FileMode::Read ? O_RDONLY : O_RDWR;
  const int descriptor = open(name.c_str(), access | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) Throw(LastError(STG_E_READFAULT));
  return MakeCom<FileStream>(descriptor);
}

bool FileExists(WStrView path) { return access(ToUtf8(path).c_str(), F_OK) == 0; }

AnonymousFile CreateAnonymousFile(WStrView folder) {
  const auto folderName = ToUtf8(folder);
  const auto fallback =
      std::filesystem::path(folderName) / (".~xlsb" + ToUtf8(GuidToText(NewGuid())));
  int descriptor = -1;
  const auto result = Change(FileCall::Create, [&] {
    descriptor = open(folderName.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kPrivate);
    if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return descriptor;
    // A file system that cannot make a file without a name: there it loses its name at once.
    descriptor = open(fallback.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kPrivate);
    if (descriptor >= 0) unlink(fallback.c_str());
    return descriptor;
  });
  ThrowIfFailed(result == STG_E_FILENOTFOUND ? STG_E_PATHNOTFOUND : result);
  AnonymousFile file{MakeCom<FileStream>(descriptor), FromUtf8(ProcessPathOf(descriptor))};
  // The path is the only way that readers of a name have to it.
  if (!FileExists(file.path)) Throw(E_FAIL);
  return file;
}

StagedFile::StagedFile(WStrView target) : target_(FollowLinks(ToUtf8(target))) {
  struct stat existing {};
  const bool replaces = stat(target_.c_str(), &existing) == 0;
  // A rename would get past a file that is read-only, and would replace a device.
  if (replaces && (!S_ISREG(existing.st_mode) || access(target_.c_str(), W_OK) != 0)) {
    Throw(STG_E_ACCESSDENIED);
  }

  const auto path = std::filesystem::path(target_);
  staging_ = std::filesystem::path(path).replace_filename(".~xlsb" + ToUtf8(GuidToText(NewGuid())));
  const mode_t permissions = replaces ? kPrivate : kSharedAsUmaskAllows;
  // Until it is named, the content has no name that a kill could leave behind. A file system that
  // cannot make a file without a name, or a system without /proc to name it through, stages it
  // under a name of its own from the start.
  int descriptor = -1;
  const auto result = Change(FileCall::Create, [&] {
    const auto folder = (path.parent_path() / ".").string();
    descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, permissions);
    if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return descriptor;
    descriptor = open(staging_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
    named_ = descriptor >= 0;
    return descriptor;
  });
  ThrowIfFailed(result == STG_E_FILENOTFOUND ? STG_E_PATHNOTFOUND : result);
  if (!named_ && access(ProcessPathOf(descriptor).c_str(), F_OK) != 0) {
    close(descriptor);
    descriptor = CreateFile(staging_, O_EXCL, permissions);
    named_ = true;
  }
  stream_ = MakeCom<FileStream>(descriptor);
  stream_->WriteBackAsWritten();
  if (replaces) stream_->TakePermissionsOf(existing);
}

StagedFile::~StagedFile() {
  if (named_) unlink(staging_.c_str());
}

IStream& StagedFile::Stream() const { return *stream_; }

void StagedFile::Replace() {
  // The name is given through a second descriptor of the same file, since the first is closed
  // before, so that a failed close still leaves the old file.
  int keeper = -1;
  if (!named_) {
    keeper = fcntl(stream_->Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (keeper < 0) Throw(LastError(STG_E_WRITEFAULT));
  }
  const ScopeExit closeKeeper([&] {
    if (keeper >= 0) close(keeper);
  });
  stream_->FlushAndClose();
  // Naming and renaming follow each other at once, and both only after the content is on disk.
  if (!named_) {
    ThrowIfFailed(Change(FileCall::Rename, [&] {
      return linkat(AT_FDCWD, ProcessPathOf(keeper).c_str(), AT_FDCWD, staging_.c_str(),
                    AT_SYMLINK_FOLLOW);
    }));
    named_ = true;
  }
  ThrowIfFailed(
      Change(FileCall::Rename, [&] { return rename(staging_.c_str(), target_.c_str()); }));
  named_ = false;
  SyncFolderOf(target_);
}

void InjectFileFault(std::function<HRESULT(FileCall)> fault) { injectedFault = std::move(fault); }
