#include "host/package/zip_reader.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <thread>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include "platform/scope_exit.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace host {
namespace {

constexpr u64 kBlockSize = 1 << 20;
/// The first block is inflated while the reader waits, and each after it while the reader reads the
/// one before: so the blocks begin small and grow, each as large as all before it.
constexpr u64 kFirstBlockSize = 64 << 10;
constexpr size_t kPackedBlockSize = 1 << 18;

// The most repetitive sheets deflate to about a two-hundredth; a bomb reaches a thousandth.
constexpr u64 kMaxExpansion = 300;
constexpr u64 kHarmlessTotalSize = 64 << 20;

// However small a part is, what is made of it takes some memory.
constexpr u64 kLeastCostOfReading = 4096;

// Real workbooks read a part up to twice. A part that a file relates from many places, such as a
// drawing that many sheets name, is read and made anew for each of them, however small it is.
constexpr u32 kFreeReads = 4;
constexpr u64 kLeastCostOfRereading = 256 << 10;

/// Runs one job at a time on a thread of its own, which then waits for the next. That costs less
/// than a thread for each block of a large entry.
class StandingWorker {
 public:
  explicit StandingWorker(std::function<void()> job) : job_(std::move(job)) {}

  ~StandingWorker() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  StandingWorker(const StandingWorker&) = delete;
  StandingWorker& operator=(const StandingWorker&) = delete;

  /// Not while the job runs.
  void Start() {
    {
      const std::lock_guard lock(mutex_);
      running_ = true;
    }
    if (!thread_.joinable()) thread_ = std::thread(&StandingWorker::Serve, this);
    changed_.notify_all();
  }

  /// Until the job has ended. What it threw is no longer wanted.
  void Wait() { TakeFailure(); }

  /// Waits, and throws what the job threw.
  void Finish() {
    if (const auto failure = TakeFailure()) std::rethrow_exception(failure);
  }

 private:
  std::exception_ptr TakeFailure() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !running_; });
    return std::exchange(failure_, nullptr);
  }

  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stopping_ || running_; });
      if (stopping_) return;
      lock.unlock();
      std::exception_ptr failure;
      try {
        job_();
      } catch (...) {
        failure = std::current_exception();  // Thrown again by Finish.
      }
      lock.lock();
      failure_ = failure;
      running_ = false;
      changed_.notify_all();
    }
  }

  const std::function<void()> job_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool running_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

/// What the end of an archive says of its directory, before libzip reads the directory and takes
/// memory for each of its entries. None when there is no end record to be found, which libzip
/// then tells for itself.
struct DirectorySize {
  u64 entries = 0;
  u64 bytes = 0;
  /// Where it starts.
  u64 offset = 0;
};

u64 LittleEndian(ByteView bytes, size_t at, size_t width) {
  u64 value = 0;
  for (size_t i = width; i-- > 0;) value = value << 8 | bytes[at + i];
  return value;
}

Bytes ReadAt(IStream& stream, u64 position, size_t count) {
  Bytes bytes(count);
  ThrowIfFailed(stream.Seek(position));
  bytes.resize(ReadSome(stream, bytes));
  return bytes;
}

std::optional<DirectorySize> ReadDirectorySize(IStream& stream) {
  constexpr u64 kEndSize = 22, kMaxCommentSize = 0xFFFF, kLocatorSize = 20, kEnd64Size = 56;
  constexpr u64 kEndSignature = 0x06054B50, kLocatorSignature = 0x07064B50;
  constexpr u64 kEnd64Signature = 0x06064B50;
  const u64 size = stream.Size();
  if (size < kEndSize) return std::nullopt;
  const u64 tailStart = size - std::min(size, kEndSize + kMaxCommentSize);
  const auto tail = ReadAt(stream, tailStart, size - tailStart);
  for (size_t at = tail.size() - std::min<size_t>(tail.size(), kEndSize) + 1; at-- > 0;) {
    if (at + kEndSize > tail.size() || LittleEndian(tail, at, 4) != kEndSignature) continue;
    DirectorySize directory{LittleEndian(tail, at + 10, 2), LittleEndian(tail, at + 12, 4),
                            LittleEndian(tail, at + 16, 4)};
    const u64 end = tailStart + at;
    if (end < kLocatorSize) return directory;
    const auto locator = ReadAt(stream, end - kLocatorSize, kLocatorSize);
    if (locator.size() < kLocatorSize || LittleEndian(locator, 0, 4) != kLocatorSignature) {
      return directory;
    }
    const auto end64 = ReadAt(stream, LittleEndian(locator, 8, 8), kEnd64Size);
    if (end64.size() < kEnd64Size || LittleEndian(end64, 0, 4) != kEnd64Signature) {
      return directory;
    }
    return DirectorySize{std::max(directory.entries, LittleEndian(end64, 32, 8)),
                         std::max(directory.bytes, LittleEndian(end64, 40, 8)),
                         LittleEndian(end64, 48, 8)};
  }
  return std::nullopt;
}

}  // namespace

class ZipReader::EntryStream : public Implements<IStream, ILendingStream> {
 public:
  EntryStream(ZipReader& zip, const Entry& entry) : zip_(zip), entry_(entry) {}
  ~EntryStream() override { Rewind(); }

  HRESULT Read(std::span<u8> buffer, size_t& read) override {
    read = 0;
    if (Failed(failure_)) return failure_;
    failure_ = ResultOf([&] {
      while (read < buffer.size() && (!unread_.empty() || NextBlock())) {
        const auto count = std::min(buffer.size() - read, unread_.size());
        std::copy_n(unread_.data(), count, &buffer[read]);
        unread_ = unread_.subspan(count);
        read += count;
      }
    });
    position_ += read;
    return failure_;
  }

  // The block that is lent is not touched again until the next block is taken: the one ahead is
  // inflated into the other buffer.
  HRESULT Lend(size_t most, ByteView& lent) override {
    lent = {};
    if (Failed(failure_)) return failure_;
    failure_ = ResultOf([&] {
      if (unread_.empty() && !NextBlock()) return;
      lent = unread_.first(std::min(most, unread_.size()));
      unread_ = unread_.subspan(lent.size());
    });
    position_ += lent.size();
    return failure_;
  }

  /// An entry can only be read on, or again from its start.
  HRESULT Seek(u64 position) override {
    if (position == position_) return S_OK;
    if (position != 0) return STG_E_SEEKERROR;
    Rewind();
    return S_OK;
  }

  HRESULT Write(ByteView /*bytes*/, size_t& written) override {
    written = 0;
    return STG_E_ACCESSDENIED;
  }

  HRESULT SetSize(u64 /*size*/) override { return STG_E_ACCESSDENIED; }
  HRESULT Commit() override { return S_OK; }
  u64 Position() const override { return position_; }
  u64 Size() const override { return entry_.size; }

 private:
  bool NextBlock() {
    if (std::exchange(ahead_, false)) {
      worker_.Finish();
    } else if (file_ && inflated_ == entry_.size) {
      return false;
    } else {
      InflateBlock();
    }
    current_.swap(next_);
    unread_ = current_;
    if (inflated_ < entry_.size) {
      worker_.Start();
      ahead_ = true;
    }
    return !unread_.empty();
  }

  void InflateBlock() {
    {
      const std::lock_guard lock(zip_.archiveMutex_);
      next_.resize(
          std::min(std::clamp(inflated_, kFirstBlockSize, kBlockSize), entry_.size - inflated_));
      auto& reading = zip_.readings_[entry_.index];
      const bool rereading = inflated_ == 0 && ++reading.reads > kFreeReads;
      zip_.SpendAllowance(
          std::max<u64>(next_.size(), rereading ? kLeastCostOfRereading : kLeastCostOfReading));
      reading.begun = true;
      if (!file_) Begin();
    }
    Check((inflate_ ? Inflate(next_) : ReadPacked(next_)) == next_.size());
    crc_ = crc32_gzip_refl(crc_, next_.data(), next_.size());
    inflated_ += next_.size();
    if (inflated_ < entry_.size) return;

    // Nothing may follow the content, and libzip compares the checksum only when it is asked for
    // more than there is.
    u8 excess = 0;
    Check(inflate_ ? Inflate(std::span(&excess, 1)) == 0 : ReadPacked(std::span(&excess, 1)) == 0);
    Check(!entry_.checksum || crc_ == *entry_.checksum);
    const std::lock_guard lock(zip_.archiveMutex_);
    zip_.readings_[entry_.index].checked = true;
  }

  // Deflated and stored entries are read as they are stored, and checked here; libzip unpacks the
  // other kinds.
  void Begin() {
    const bool raw = entry_.method == ZIP_CM_DEFLATE || entry_.method == ZIP_CM_STORE;
    file_ = zip_fopen_index(zip_.archive_.get(), entry_.index, raw ? ZIP_FL_COMPRESSED : 0);
    Check(file_ != nullptr);
    crc_ = 0;
    if (entry_.method != ZIP_CM_DEFLATE) return;
    inflate_ = std::make_unique<inflate_state>();
    isal_inflate_init(inflate_.get());
    packed_.resize(kPackedBlockSize);
    packedEnded_ = false;
  }

  /// The count read; less than asked for only at the end.
  size_t ReadPacked(std::span<u8> buffer) {
    const std::lock_guard lock(zip_.archiveMutex_);
    size_t read = 0;
    while (read < buffer.size()) {
      const auto count = zip_fread(file_, &buffer[read], buffer.size() - read);
      Check(count >= 0);
      if (count == 0) break;
      read += static_cast<size_t>(count);
    }
    return read;
  }

  /// Fills `buffer` unless the stream ends first, and returns how much it filled.
  size_t Inflate(std::span<u8> buffer) {
    auto& state = *inflate_;
    state.next_out = buffer.data();
    state.avail_out = static_cast<u32>(buffer.size());
    while (state.avail_out > 0 && state.block_state != ISAL_BLOCK_FINISH) {
      if (state.avail_in == 0 && !packedEnded_) {
        const auto count = ReadPacked(packed_);
        packedEnded_ = count < packed_.size();
        state.next_in = packed_.data();
        state.avail_in = static_cast<u32>(count);
      }
      const u64 before = u64{state.avail_in} + state.avail_out;
      Check(isal_inflate(&state) >= ISAL_DECOMP_OK);
      // A stream that is cut short stops before its end, with nothing more to give.
      Check(u64{state.avail_in} + state.avail_out < before ||
            state.block_state == ISAL_BLOCK_FINISH);
    }
    return buffer.size() - state.avail_out;
  }

  void Check(bool succeeded) const {
    if (!succeeded) Throw(zip_.source_.FailureOr(kDamagedPart));
  }

  void Rewind() {
    if (std::exchange(ahead_, false)) worker_.Wait();
    const std::lock_guard lock(zip_.archiveMutex_);
    if (file_) zip_fclose(std::exchange(file_, nullptr));
    inflate_.reset();
    inflated_ = position_ = 0;
    unread_ = {};
  }

  ZipReader& zip_;
  const Entry& entry_;
  HRESULT failure_ = S_OK;
  u64 position_ = 0;
  Bytes current_;
  ByteView unread_;

  // While there is a block ahead, these belong to its thread.
  zip_file_t* file_ = nullptr;
  std::unique_ptr<inflate_state> inflate_;
  Bytes packed_;
  bool packedEnded_ = false;
  u32 crc_ = 0;
  u64 inflated_ = 0;
  Bytes next_;
  bool ahead_ = false;
  StandingWorker worker_{[this] { InflateBlock(); }};
};

u64 MostUnpackedSize(u64 archiveSize) {
  return archiveSize > std::numeric_limits<u64>::max() / kMaxExpansion
             ? std::numeric_limits<u64>::max()
             : std::max(kHarmlessTotalSize, kMaxExpansion * archiveSize);
}

std::shared_ptr<ZipReader> ZipReader::Open(IStream& stream) {
  // A directory entry takes 46 bytes and the entry's name.
  constexpr u64 kMaxDirectorySize = kMaxZipEntries * 46 + kMaxZipNamesSize;
  if (const auto directory = ReadDirectorySize(stream);
      directory && (directory->entries > kMaxZipEntries || directory->bytes > kMaxDirectorySize)) {
    Throw(kLimitExceeded);
  }
  std::shared_ptr<ZipReader> zip(new ZipReader(stream));
  zip->archive_ = zip->source_.OpenArchive();
  if (!zip->archive_) return nullptr;
  zip->ListEntries(stream.Size());
  return zip;
}

void ZipReader::ListEntries(u64 archiveSize) {
  allowance_ = MostUnpackedSize(archiveSize);
  const auto count = static_cast<u64>(zip_get_num_entries(archive_.get(), 0));
  if (count > kMaxZipEntries) Throw(kLimitExceeded);
  entries_.reserve(count);
  readings_.resize(count);
  u64 namesSize = 0;
  for (u64 index = 0; index < count; ++index) {
    zip_stat_t status;
    if (zip_stat_index(archive_.get(), index, 0, &status) != 0) Throw(kDamagedPart);
    namesSize += std::strlen(status.name);
    if (namesSize > kMaxZipNamesSize) Throw(kLimitExceeded);
    if (status.size > allowance_ - totalSize_) Throw(kLimitExceeded);
    totalSize_ += status.size;
    const bool plain =
        (status.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 || status.encryption_method == ZIP_EM_NONE;
    entries_.push_back({
        .index = index,
        .name = FromUtf8(status.name),
        .size = status.size,
        .packedSize = status.comp_size,
        .method = plain ? status.comp_method : kUnpackedByLibzip,
        .checksum = (status.valid & ZIP_STAT_CRC) ? std::optional(status.crc) : std::nullopt,
    });
  }
}

ComPtr<IStream> ZipReader::OpenEntry(const Entry& entry) {
  return MakeCom<EntryStream>(*this, entry);
}

void ZipReader::CheckEntriesRead() {
  Bytes block;
  for (const auto& entry : entries_) {
    if (!readings_[entry.index].begun || readings_[entry.index].checked) continue;
    block.resize(kBlockSize);
    const auto stream = OpenEntry(entry);
    while (ReadSome(*stream, block) > 0) continue;
  }
}

void ZipReader::CheckBeforeCopy(const Entry& entry) {
  const std::lock_guard lock(archiveMutex_);
  readings_[entry.index].begun = true;
}

ZipReader::Marks ZipReader::MarksOf(const Entry& entry) {
  const std::lock_guard lock(archiveMutex_);
  if (!flags_) flags_ = ReadFlags();
  Marks marks;
  if (entry.index < flags_->size()) marks.flags = (*flags_)[entry.index];
  u8 system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive_.get(), entry.index, 0, &system, &attributes) == 0) {
    marks.system = system;
    marks.attributes = attributes;
  }
  return marks;
}

// The records of the directory, in the order in which the archive's library lists them. A
// directory that it took but that does not read here gives no flags, which only tell how hard
// an entry was deflated.
std::vector<u16> ZipReader::ReadFlags() {
  constexpr size_t kRecordSize = 46;
  constexpr u64 kRecordSignature = 0x02014B50;
  auto& stream = source_.Stream();
  const auto position = stream.Position();
  const ScopeExit restore([&] { std::ignore = stream.Seek(position); });
  const auto directory = ReadDirectorySize(stream);
  if (!directory) return {};
  std::vector<u16> flags;
  flags.reserve(entries_.size());
  u64 at = directory->offset;
  Bytes record;
  for (size_t i = 0; i < entries_.size(); ++i) {
    record = ReadAt(stream, at, kRecordSize);
    if (record.size() < kRecordSize || LittleEndian(record, 0, 4) != kRecordSignature) return {};
    flags.push_back(static_cast<u16>(LittleEndian(record, 8, 2)));
    at += kRecordSize + LittleEndian(record, 28, 2) + LittleEndian(record, 30, 2) +
          LittleEndian(record, 32, 2);
  }
  return flags;
}

void ZipReader::ReadPacked(const Entry& entry, const std::function<void(ByteView)>& take) {
  const std::lock_guard lock(archiveMutex_);
  auto* file = zip_fopen_index(archive_.get(), entry.index, ZIP_FL_COMPRESSED);
  if (!file) Throw(source_.FailureOr(kDamagedPart));
  const ScopeExit close([file] { zip_fclose(file); });
  Bytes block(kPackedBlockSize);
  u64 read = 0;
  while (const auto count = zip_fread(file, block.data(), block.size())) {
    if (count < 0) Throw(source_.FailureOr(kDamagedPart));
    read += static_cast<u64>(count);
    take(ByteView(block).first(static_cast<size_t>(count)));
  }
  if (read != entry.packedSize) Throw(kDamagedPart);
}

// A part that is related thousands of times multiplies a small file just as a bomb does.
void ZipReader::SpendAllowance(u64 size) {
  if (size > allowance_) Throw(kLimitExceeded);
  allowance_ -= size;
}

}  // namespace host
