#pragma once

#include "host/package/deflating_stream.h"
#include "host/package/zip_reader.h"

namespace host {

/// Collects entries and writes them, in order, over the whole of the target in Finish.
class ZipWriter {
 public:
  explicit ZipWriter(IStream& target);
  ~ZipWriter();

  void Add(WStrView name, Deflated content);

  /// Copies an entry without unpacking it. `source` must outlive this.
  void Copy(const ZipReader& source, const ZipReader::Entry& entry);

  /// The same under another name, and with the time of every entry that this writes.
  void Copy(WStrView name, const ZipReader& source, const ZipReader::Entry& entry);

  /// Throws kLimitExceeded, and leaves the target to be discarded, when the archive would unpack
  /// to more than an open takes from an archive of its size. Add and Copy throw it when the
  /// archive would have more entries, or longer names, than an open takes.
  void Finish();

 private:
  class EntrySource;

  zip_uint64_t AddSource(WStrView name, zip_source_t* source);

  IStream& targetStream_;
  ZipStreamSource target_;
  u64 unpackedSize_ = 0;
  u64 entryCount_ = 0;
  u64 namesSize_ = 0;
  std::vector<std::unique_ptr<EntrySource>> entries_;
  ZipHandle archive_;
};

}  // namespace host
