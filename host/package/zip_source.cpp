#include "host/package/zip_source.h"

#include "platform/scope_exit.h"

namespace host {
namespace {

constexpr size_t kWriteBlock = 1 << 20;

}  // namespace

zip_int64_t ReportZipError(void* data, zip_uint64_t size) {
  const zip_error_t error{.zip_err = ZIP_ER_READ};
  return zip_error_to_data(&error, data, size);
}

ZipHandle ZipStreamSource::OpenArchive(int flags) {
  const auto callback = [](void* context, void* data, zip_uint64_t size, zip_source_cmd_t command) {
    auto& self = *static_cast<ZipStreamSource*>(context);
    zip_int64_t answer = -1;
    const auto result = ResultOf([&] { answer = self.Serve(data, size, command); });
    if (Failed(result)) self.failure_ = result;
    return answer;
  };
  auto* source = zip_source_function_create(callback, this, nullptr);
  if (!source) Throw(E_OUTOFMEMORY);

  ZipHandle archive(zip_open_from_source(source, flags, nullptr));
  if (!archive) zip_source_free(source);
  ThrowIfFailed(failure_);
  return archive;
}

zip_int64_t ZipStreamSource::Serve(void* data, zip_uint64_t size, zip_source_cmd_t command) {
  if (command == ZIP_SOURCE_ROLLBACK_WRITE) held_.clear();
  if (command != ZIP_SOURCE_WRITE && command != ZIP_SOURCE_TELL_WRITE) WriteHeld();
  switch (command) {
    case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_ERROR: return ReportZipError(data, size);
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_BEGIN_WRITE: ThrowIfFailed(stream_->Seek(0)); return 0;
    case ZIP_SOURCE_READ:
      return static_cast<zip_int64_t>(ReadSome(*stream_, {static_cast<u8*>(data), size}));
    case ZIP_SOURCE_WRITE:
      Write({static_cast<const u8*>(data), size});
      return static_cast<zip_int64_t>(size);
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(stream_->Position() + held_.size());
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_SEEK_WRITE: {
      const auto position =
          zip_source_seek_compute_offset(stream_->Position(), stream_->Size(), data, size, nullptr);
      if (position < 0) return -1;
      ThrowIfFailed(stream_->Seek(position));
      return 0;
    }
    case ZIP_SOURCE_STAT: {
      auto& status = *static_cast<zip_stat_t*>(data);
      status.size = stream_->Size();
      status.valid |= ZIP_STAT_SIZE;
      return sizeof status;
    }
    case ZIP_SOURCE_COMMIT_WRITE: ThrowIfFailed(stream_->SetSize(stream_->Position())); return 0;
    default: return 0;
  }
}

void ZipStreamSource::Write(ByteView bytes) {
  if (held_.size() + bytes.size() > kWriteBlock) WriteHeld();
  if (bytes.size() >= kWriteBlock) return WriteAll(*stream_, bytes);
  if (held_.capacity() < kWriteBlock) held_.reserve(kWriteBlock);
  held_.insert(held_.end(), bytes.begin(), bytes.end());
}

void ZipStreamSource::WriteHeld() {
  if (held_.empty()) return;
  // Dropped even when the stream fails, which fails the archive; the memory stays for the next.
  const ScopeExit clear([this] { held_.clear(); });
  WriteAll(*stream_, held_);
}

}  // namespace host
