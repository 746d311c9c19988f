#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "host/package/zip_source.h"
#include "sdk/package.h"

namespace host {

// Every entry and its name take memory, whether anything reads it or not. Real workbooks have a few
// hundred entries, with names of some forty characters; this is the most that an archive without
// the 64-bit extension can hold. They bound the archives that are read and those that are written
// alike.
inline constexpr u64 kMaxZipEntries = 65'535;
inline constexpr u64 kMaxZipNamesSize = 4 << 20;

/// The most that an archive of `archiveSize` bytes may unpack to, for the archives that are read
/// and those that are written alike.
u64 MostUnpackedSize(u64 archiveSize);

class ZipReader {
 public:
  struct Entry {
    u64 index = 0;
    WStr name;
    u64 size = 0;
    /// As the archive stores it.
    u64 packedSize = 0;
    /// As ZIP names it; kUnpackedByLibzip for an encrypted entry.
    i32 method = 0;
    std::optional<u32> checksum;
  };

  static constexpr i32 kUnpackedByLibzip = -1;

  /// Null when the stream holds no ZIP archive. Throws kLimitExceeded for one that claims to unpack
  /// to far more than a workbook of its size can.
  static std::shared_ptr<ZipReader> Open(IStream& stream);

  const std::vector<Entry>& Entries() const { return entries_; }
  u64 TotalSize() const { return totalSize_; }

  /// The entry's last bytes are delivered only when its size and checksum are right. A large entry
  /// is inflated on another thread, one block ahead of its reader. The limit of Open also holds for
  /// all that is read, however often.
  ComPtr<IStream> OpenEntry(const Entry& entry);

  /// Reads to their ends the entries that have been begun, and throws when one is damaged. Not to
  /// be used while an entry is being read.
  void CheckEntriesRead();

  /// Counts the entry as begun, for one that is to be copied as it is stored: a copy would carry a
  /// damaged entry into a saved file without anyone reading it.
  void CheckBeforeCopy(const Entry& entry);

  /// What the archive says of an entry beside its content, which a copy of it keeps.
  struct Marks {
    /// Of the system that made it.
    u8 system = 0;
    /// The general purpose flags.
    u16 flags = 0;
    u32 attributes = 0;
  };
  Marks MarksOf(const Entry& entry);

  /// Hands `take` the bytes of a deflated or stored entry as they are stored, a block at a time,
  /// and throws when there are fewer or more than the archive says.
  void ReadPacked(const Entry& entry, const std::function<void(ByteView)>& take);

 private:
  class EntryStream;

  explicit ZipReader(IStream& stream) : source_(stream) {}

  void ListEntries(u64 archiveSize);
  void SpendAllowance(u64 size);
  std::vector<u16> ReadFlags();

  ZipStreamSource source_;
  ZipHandle archive_;
  std::mutex archiveMutex_;
  std::vector<Entry> entries_;
  u64 totalSize_ = 0;

  /// The bytes that may still be inflated.
  u64 allowance_ = 0;

  /// What has been read of an entry, by its index.
  struct Reading {
    /// How often it has been begun.
    u32 reads = 0;
    bool begun = false;
    /// Its checksum has been found right.
    bool checked = false;
  };
  std::vector<Reading> readings_;

  /// The general purpose flags of each entry, which the archive's library keeps to itself: read
  /// from its directory when a copy first asks for them.
  std::optional<std::vector<u16>> flags_;
};

/// An entry of an archive, which stays open while this is held.
class StoredEntry final : public PackedContent {
 public:
  StoredEntry(std::shared_ptr<ZipReader> zip, const ZipReader::Entry& entry)
      : zip_(std::move(zip)), entry_(entry) {}

  u64 Size() const override { return entry_.size; }
  ComPtr<IStream> Open() const override { return zip_->OpenEntry(entry_); }

  ZipReader& Archive() const { return *zip_; }
  const ZipReader::Entry& Entry() const { return entry_; }

 private:
  std::shared_ptr<ZipReader> zip_;
  const ZipReader::Entry& entry_;
};

}  // namespace host
