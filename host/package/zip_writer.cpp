#include "host/package/zip_writer.h"

#include <algorithm>

#include "platform/text.h"
#include "sdk/results.h"

namespace host {
namespace {

// The first day that ZIP can name, so that equal workbooks give equal files.
constexpr time_t kEntryTime = 315'576'000;

}  // namespace

/// Serves libzip content that is already deflated, which it then stores as it is.
class ZipWriter::EntrySource {
 public:
  explicit EntrySource(Deflated content) : content_(std::move(content)) {}

  static zip_int64_t Serve(void* context, void* data, zip_uint64_t size, zip_source_cmd_t command) {
    auto& self = *static_cast<EntrySource*>(context);
    switch (command) {
      case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_READABLE;
      case ZIP_SOURCE_ERROR: return ReportZipError(data, size);
      case ZIP_SOURCE_READ: return self.Read({static_cast<u8*>(data), size});
      case ZIP_SOURCE_STAT: return self.Describe(*static_cast<zip_stat_t*>(data));
      default: return 0;
    }
  }

 private:
  zip_int64_t Read(std::span<u8> buffer) {
    if (spilledRead_ < content_.spilledSize || !unreadSpilled_.empty()) {
      if (unreadSpilled_.empty() && !ReadSpilled()) return -1;
      const auto count = std::min(buffer.size(), unreadSpilled_.size());
      std::copy_n(unreadSpilled_.begin(), count, buffer.begin());
      unreadSpilled_ = unreadSpilled_.subspan(count);
      if (unreadSpilled_.empty() && spilledRead_ == content_.spilledSize) Bytes().swap(spilled_);
      return static_cast<zip_int64_t>(count);
    }
    if (unread_.empty() && nextPiece_ < content_.pieces.size()) {
      unread_ = content_.pieces[nextPiece_++];
    }
    const auto count = std::min(buffer.size(), unread_.size());
    std::copy_n(unread_.begin(), count, buffer.begin());
    unread_ = unread_.subspan(count);
    return static_cast<zip_int64_t>(count);
  }

  // libzip asks for a few kilobytes at a time, and the file is read in larger blocks.
  bool ReadSpilled() {
    if (spilledRead_ == 0 && Failed(content_.spilled->Seek(0))) return false;
    spilled_.resize(std::min<u64>(kSpilledBlock, content_.spilledSize - spilledRead_));
    size_t read = 0;
    if (Failed(content_.spilled->Read(spilled_, read)) || read == 0) return false;
    spilledRead_ += read;
    unreadSpilled_ = ByteView(spilled_).first(read);
    return true;
  }

  zip_int64_t Describe(zip_stat_t& status) const {
    status.valid |=
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
    status.size = content_.size;
    status.comp_size = content_.spilledSize;
    for (const auto& piece : content_.pieces) status.comp_size += piece.size();
    status.comp_method = ZIP_CM_DEFLATE;
    status.crc = content_.crc;
    status.mtime = kEntryTime;
    return sizeof status;
  }

  static constexpr size_t kSpilledBlock = 256 * 1024;

  Deflated content_;
  u64 spilledRead_ = 0;
  Bytes spilled_;
  ByteView unreadSpilled_;
  size_t nextPiece_ = 0;
  ByteView unread_;
};

ZipWriter::ZipWriter(IStream& target)
    : targetStream_(target),
      target_(target),
      archive_(target_.OpenArchive(ZIP_CREATE | ZIP_TRUNCATE)) {
  if (!archive_) Throw(STG_E_WRITEFAULT);
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::Add(WStrView name, Deflated content) {
  unpackedSize_ += content.size;
  auto& entry = entries_.emplace_back(std::make_unique<EntrySource>(std::move(content)));
  AddSource(name, zip_source_function(archive_.get(), EntrySource::Serve, entry.get()));
}

void ZipWriter::Copy(const ZipReader& source, const ZipReader::Entry& entry) {
  unpackedSize_ += entry.size;
  constexpr zip_int64_t kWholeEntry = -1;
  AddSource(entry.name,
            zip_source_zip(archive_.get(), source.Archive(), entry.index, 0, 0, kWholeEntry));
}

void ZipWriter::Copy(WStrView name, const ZipReader& source, const ZipReader::Entry& entry) {
  unpackedSize_ += entry.size;
  constexpr zip_int64_t kWholeEntry = -1;
  const auto index = AddSource(
      name, zip_source_zip(archive_.get(), source.Archive(), entry.index, 0, 0, kWholeEntry));
  // Else libzip would deflate what is stored.
  const auto method = entry.method == ZIP_CM_STORE ? ZIP_CM_STORE : ZIP_CM_DEFAULT;
  if (zip_set_file_compression(archive_.get(), index, method, 0) != 0 ||
      zip_file_set_mtime(archive_.get(), index, kEntryTime, 0) != 0) {
    Throw(STG_E_WRITEFAULT);
  }
}

zip_uint64_t ZipWriter::AddSource(WStrView name, zip_source_t* source) {
  namesSize_ += ToUtf8(name).size();
  if (++entryCount_ > kMaxZipEntries || namesSize_ > kMaxZipNamesSize) {
    zip_source_free(source);
    Throw(kLimitExceeded);
  }
  const auto index =
      source ? zip_file_add(archive_.get(), ToUtf8(name).c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    zip_source_free(source);
    Throw(STG_E_WRITEFAULT);
  }
  return static_cast<zip_uint64_t>(index);
}

void ZipWriter::Finish() {
  if (zip_close(archive_.get()) != 0) Throw(target_.FailureOr(STG_E_WRITEFAULT));
  // A successful close has freed the archive.
  std::ignore = archive_.release();
  // libzip does not look at the answer to every call, and a block may reach the file in one.
  ThrowIfFailed(target_.FailureOr(S_OK));
  // An open refuses such a file, as a bomb, whatever part of it had kept the ratio down before.
  if (unpackedSize_ > MostUnpackedSize(targetStream_.Size())) Throw(kLimitExceeded);
}

}  // namespace host
