#pragma once

#include "host/package/deflating_stream.h"
#include "host/package/zip_reader.h"

namespace host {

/// Writes entries, in order, over the whole of the target: each as it is added, so that what is
/// held until Finish is the directory, a few dozen bytes and the name of each entry.
class ZipWriter {
 public:
  explicit ZipWriter(IStream& target);

  void Add(WStrView name, Deflated content);

  /// Copies an entry as it is stored, where it is deflated or stored, under `name`.
  void Copy(WStrView name, ZipReader& source, const ZipReader::Entry& entry);

  /// Throws kLimitExceeded, and leaves the target to be discarded, when the archive would unpack
  /// to more than an open takes from an archive of its size. Add and Copy throw it when the
  /// archive would have more entries, or longer names, than an open takes.
  void Finish();

 private:
  /// What the directory says of an entry.
  struct Record {
    u64 offset = 0;
    u64 packedSize = 0;
    u64 size = 0;
    u32 crc = 0;
    u32 attributes = 0;
    /// Of its name in `names_`.
    u32 nameStart = 0;
    u16 nameSize = 0;
    u16 method = 0;
    u16 flags = 0;
    u16 madeBy = 0;
  };

  /// Writes the entry's header, to be followed by its packed bytes.
  void Begin(WStrView name, Record record);
  void Put(ByteView bytes);
  void PutHeld();
  void WriteRecord(const Record& record);
  void WriteEnd(u64 directoryStart);

  IStream& target_;
  /// Written to the target in blocks.
  Bytes held_;
  u64 written_ = 0;
  u64 unpackedSize_ = 0;
  std::vector<Record> records_;
  std::string names_;
};

}  // namespace host
