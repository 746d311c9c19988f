/*
 * Lets libzip read an archive out of an IStream. OpenArchive registers a callback, and Serve
 * answers the commands that libzip sends through it with calls on the stream. A failure in Serve
 * is kept in failure_ and answered with -1, since no exception may cross libzip's C code, and is
 * thrown once libzip has returned.
 */
#include "host/package/zip_source.h"

namespace host {
namespace {

/// Answers ZIP_SOURCE_ERROR with a failure of input.
zip_int64_t ReportZipError(void* data, zip_uint64_t size) {
  const zip_error_t error{.zip_err = ZIP_ER_READ};
  return zip_error_to_data(&error, data, size);
}

}  // namespace

ZipHandle ZipStreamSource::OpenArchive() {
  const auto callback = [](void* context, void* data, zip_uint64_t size, zip_source_cmd_t command) {
    auto& self = *static_cast<ZipStreamSource*>(context);
    zip_int64_t answer = -1;
    const auto result = ResultOf([&] { answer = self.Serve(data, size, command); });
    if (Failed(result)) self.failure_ = result;
    return answer;
  };
  auto* source = zip_source_function_create(callback, this, nullptr);
  if (!source) Throw(E_OUTOFMEMORY);

  ZipHandle archive(zip_open_from_source(source, ZIP_RDONLY, nullptr));
  // libzip takes over the source only when the open succeeds, so after a failure it is still ours
  // to free.
  if (!archive) zip_source_free(source);
  ThrowIfFailed(failure_);
  return archive;
}

zip_int64_t ZipStreamSource::Serve(void* data, zip_uint64_t size, zip_source_cmd_t command) {
  switch (command) {
    case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_SEEKABLE;
    case ZIP_SOURCE_ERROR: return ReportZipError(data, size);
    case ZIP_SOURCE_OPEN: ThrowIfFailed(stream_->Seek(0)); return 0;
    case ZIP_SOURCE_READ:
      return static_cast<zip_int64_t>(ReadSome(*stream_, {static_cast<u8*>(data), size}));
    case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(stream_->Position());
    case ZIP_SOURCE_SEEK: {
      const auto position =
          zip_source_seek_compute_offset(stream_->Position(), stream_->Size(), data, size, nullptr);
      // An offset out of range is refused without touching failure_, because the stream itself has
      // not failed.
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
    default: return 0;
  }
}

}  // namespace host
