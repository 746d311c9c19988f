#include "host/package/zip_reader.h"

#include <algorithm>
#include <future>

#include "platform/text.h"
#include "sdk/results.h"

namespace host {
namespace {

constexpr u64 kBlockSize = 1 << 20;

// The most repetitive sheets deflate to about a two-hundredth; a bomb reaches a thousandth.
constexpr u64 kMaxExpansion = 300;
constexpr u64 kHarmlessTotalSize = 64 << 20;

// However small a part is, what is made of it takes some memory.
constexpr u64 kLeastCostOfReading = 4096;

}  // namespace

class ZipReader::EntryStream : public Implements<IStream> {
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
    if (ahead_.valid()) {
      ahead_.get();
    } else if (file_ && inflated_ == entry_.size) {
      return false;
    } else {
      InflateBlock();
    }
    current_.swap(next_);
    unread_ = current_;
    if (inflated_ < entry_.size) {
      ahead_ = std::async(std::launch::async, [this] { InflateBlock(); });
    }
    return !unread_.empty();
  }

  void InflateBlock() {
    const std::lock_guard lock(zip_.archiveMutex_);
    if (!file_) file_ = zip_fopen_index(zip_.archive_.get(), entry_.index, 0);
    next_.resize(std::min(kBlockSize, entry_.size - inflated_));
    zip_.SpendAllowance(std::max<u64>(next_.size(), kLeastCostOfReading));
    zip_.checked_.emplace(&entry_, false);
    Check(file_ && zip_fread(file_, next_.data(), next_.size()) == std::ssize(next_));
    inflated_ += next_.size();

    // libzip compares the checksum only when it is asked for more than there is.
    if (inflated_ < entry_.size) return;
    u8 excess = 0;
    Check(zip_fread(file_, &excess, 1) == 0);
    zip_.checked_[&entry_] = true;
  }

  void Check(bool succeeded) const {
    if (!succeeded) Throw(zip_.source_.FailureOr(kDamagedPart));
  }

  void Rewind() {
    if (ahead_.valid()) std::exchange(ahead_, {}).wait();
    const std::lock_guard lock(zip_.archiveMutex_);
    if (file_) zip_fclose(std::exchange(file_, nullptr));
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
  u64 inflated_ = 0;
  Bytes next_;
  std::future<void> ahead_;
};

std::unique_ptr<ZipReader> ZipReader::Open(IStream& stream) {
  std::unique_ptr<ZipReader> zip(new ZipReader(stream));
  zip->archive_ = zip->source_.OpenArchive(ZIP_RDONLY);
  if (!zip->archive_) return nullptr;
  zip->ListEntries(stream.Size());
  return zip;
}

void ZipReader::ListEntries(u64 archiveSize) {
  allowance_ = std::max(kHarmlessTotalSize, kMaxExpansion * archiveSize);
  const auto count = static_cast<u64>(zip_get_num_entries(archive_.get(), 0));
  for (u64 index = 0; index < count; ++index) {
    zip_stat_t status;
    if (zip_stat_index(archive_.get(), index, 0, &status) != 0) Throw(kDamagedPart);
    if (status.size > allowance_ - totalSize_) Throw(kLimitExceeded);
    totalSize_ += status.size;
    entries_.push_back({index, FromUtf8(status.name), status.size});
  }
}

ComPtr<IStream> ZipReader::OpenEntry(const Entry& entry) {
  return MakeCom<EntryStream>(*this, entry);
}

void ZipReader::CheckEntriesRead() {
  Bytes block;
  for (const auto& [entry, checked] : checked_) {
    if (checked) continue;
    block.resize(kBlockSize);
    const auto stream = OpenEntry(*entry);
    while (ReadSome(*stream, block) > 0) continue;
  }
}

// A part that is related thousands of times multiplies a small file just as a bomb does.
void ZipReader::SpendAllowance(u64 size) {
  if (size > allowance_) Throw(kLimitExceeded);
  allowance_ -= size;
}

}  // namespace host
