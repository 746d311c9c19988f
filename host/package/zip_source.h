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

/// A stream as the file of an archive that is read. It must outlive the archive.
class ZipStreamSource {
 public:
  explicit ZipStreamSource(IStream& stream) : stream_(&stream) {}
  ZipStreamSource(const ZipStreamSource&) = delete;
  ZipStreamSource& operator=(const ZipStreamSource&) = delete;

  /// Null when the stream holds no archive.
  ZipHandle OpenArchive();

  /// Whoever reads it elsewhere puts its position back.
  IStream& Stream() const { return *stream_; }

  /// Why a call of libzip failed: the stream's own code when the stream failed, else `otherwise`.
  HRESULT FailureOr(HRESULT otherwise) const { return Failed(failure_) ? failure_ : otherwise; }

 private:
  zip_int64_t Serve(void* data, zip_uint64_t size, zip_source_cmd_t command);

  ComPtr<IStream> stream_;
  HRESULT failure_ = S_OK;
};

}  // namespace host
