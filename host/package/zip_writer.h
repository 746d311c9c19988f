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

  void Finish();

 private:
  class EntrySource;

  zip_uint64_t AddSource(WStrView name, zip_source_t* source);

  ZipStreamSource target_;
  std::vector<std::unique_ptr<EntrySource>> entries_;
  ZipHandle archive_;
};

}  // namespace host
