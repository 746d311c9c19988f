// What joins libzip to our streams and results.
#pragma once

#include <memory>

#include <zip.h>

#include "platform/stream.h"

namespace host {

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

/// A stream as the file of an archive. It must outlive the archive. What libzip writes, a few
/// kilobytes at a time, reaches the stream in blocks of a megabyte, and so may fail at a call whose
/// answer libzip does not look at: FailureOr tells.
class ZipStreamSource {
 public:
  explicit ZipStreamSource(IStream& stream) : stream_(&stream) {}
  ZipStreamSource(const ZipStreamSource&) = delete;
  ZipStreamSource& operator=(const ZipStreamSource&) = delete;

  /// `flags` as zip_open takes them. Null when the stream holds no archive.
  ZipHandle OpenArchive(int flags);

  /// Why a call of libzip failed: the stream's own code when the stream failed, else `otherwise`.
  HRESULT FailureOr(HRESULT otherwise) const { return Failed(failure_) ? failure_ : otherwise; }

 private:
  zip_int64_t Serve(void* data, zip_uint64_t size, zip_source_cmd_t command);
  void Write(ByteView bytes);
  void WriteHeld();

  ComPtr<IStream> stream_;
  /// Written to the stream at its position before anything else reaches the stream.
  Bytes held_;
  HRESULT failure_ = S_OK;
};

/// Answers ZIP_SOURCE_ERROR with a failure of input or output.
zip_int64_t ReportZipError(void* data, zip_uint64_t size);

}  // namespace host
