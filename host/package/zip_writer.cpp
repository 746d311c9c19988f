/*
 * Writes a ZIP archive front to back: a local header and the packed bytes of each entry, then the
 * directory, then the end records. Add and Copy go through Begin, which needs the sizes and
 * checksum before the content and keeps a Record for the directory that Finish writes. Output
 * passes through Put, whose count in written_ supplies the offsets, so bytes written around it
 * would make them wrong.
 */
#include "host/package/zip_writer.h"

#include <algorithm>

#include "platform/text.h"
#include "sdk/results.h"

namespace host {
namespace {

// Noon of the first day that ZIP can name, so that equal workbooks give equal files.
constexpr u16 kEntryTime = 0x6000;
// Month 1 shifted left by 5 bits, plus day 1; the year bits are 0, which stands for 1980.
constexpr u16 kEntryDate = 0x0021;

// Fields writes the low byte first, so this comes out as 50 4B 03 04, beginning with the letters
// PK.
constexpr u32 kLocalSignature = 0x04034B50;
constexpr u32 kRecordSignature = 0x02014B50;
constexpr u32 kEnd64Signature = 0x06064B50;
constexpr u32 kLocatorSignature = 0x07064B50;
constexpr u32 kEndSignature = 0x06054B50;

constexpr u16 kStored = 0;
constexpr u16 kDeflated = 8;

// What the program that writes an archive says of itself, and of the files that it makes: a
// Unix system, version 6.3 of the format, files that anyone may read and write.
constexpr u8 kUnixSystem = 3;
constexpr u8 kOwnVersion = 63;
constexpr u32 kOwnAttributes = 0100666U << 16;

constexpr u16 kUtf8Name = 0x0800;
// How hard a deflated entry was deflated, which a copy keeps.
constexpr u16 kDeflateLevel = 0x0006;

// A size or offset beyond 32 bits is given in the 64-bit extension, where its field says so.
constexpr u64 kMost32 = 0xFFFFFFFF;
constexpr u16 kZip64Field = 0x0001;
constexpr u16 kZip64Version = 45;
constexpr u64 kMostEntries16 = 0xFFFF;

constexpr size_t kWriteBlock = 1 << 20;
constexpr size_t kSpilledBlock = 256 * 1024;

/// Little-endian fields, appended.
class Fields {
 public:
  Fields& U16(u64 value) { return Put(value, 2); }
  Fields& U32(u64 value) { return Put(value, 4); }
  Fields& U64(u64 value) { return Put(value, 8); }
  Fields& Raw(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  ByteView Held() const { return bytes_; }

 private:
  Fields& Put(u64 value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes_.push_back(static_cast<u8>(value >> (8 * i)));
    return *this;
  }

  ::Bytes bytes_;
};

u16 VersionNeeded(u16 method, bool zip64) {
  if (zip64) return kZip64Version;
  return method == kStored ? 10 : 20;
}

}  // namespace

ZipWriter::ZipWriter(IStream& target) : target_(target) { ThrowIfFailed(target_.Seek(0)); }

void ZipWriter::Add(WStrView name, Deflated content) {
  u64 packedSize = content.spilledSize;
  for (const auto& piece : content.pieces) packedSize += piece.size();
  Begin(name, {.packedSize = packedSize,
               .size = content.size,
               .crc = content.crc,
               .attributes = kOwnAttributes,
               .method = kDeflated,
               .madeBy = kUnixSystem << 8 | kOwnVersion});
  if (content.spilledSize > 0) {
    ThrowIfFailed(content.spilled->Seek(0));
    Bytes block(kSpilledBlock);
    for (u64 left = content.spilledSize; left > 0;) {
      const auto count =
          ReadSome(*content.spilled, std::span(block).first(std::min<u64>(left, block.size())));
      // The header has already promised packedSize bytes, so a spilled stream that ends early
      // cannot be made good.
      if (count == 0) Throw(STG_E_READFAULT);
      Put(ByteView(block).first(count));
      left -= count;
    }
  }
  for (const auto& piece : content.pieces) Put(piece);
}

// What is deflated or stored is copied as it is; an entry of another kind is deflated anew.
void ZipWriter::Copy(WStrView name, ZipReader& source, const ZipReader::Entry& entry) {
  if (entry.method != ZIP_CM_DEFLATE && entry.method != ZIP_CM_STORE) {
    const auto deflating = MakeCom<DeflatingStream>();
    CopyStream(*source.OpenEntry(entry), *deflating);
    return Add(name, deflating->TakeResult());
  }
  const auto marks = source.MarksOf(entry);
  const bool deflated = entry.method == ZIP_CM_DEFLATE;
  // Just the two level bits of the source's flags are kept: 0x000E becomes 0x0006. The bit that
  // puts sizes and checksum behind the data would be untrue here, as this header holds them, and
  // Begin decides on the UTF-8 bit itself.
  Begin(name, {.packedSize = entry.packedSize,
               .size = entry.size,
               .crc = entry.checksum.value_or(0),
               .attributes = marks.attributes,
               .method = deflated ? kDeflated : kStored,
               .flags = static_cast<u16>(deflated ? marks.flags & kDeflateLevel : 0),
               .madeBy = static_cast<u16>(marks.system << 8 | kOwnVersion)});
  source.ReadPacked(entry, [this](ByteView bytes) { Put(bytes); });
}

void ZipWriter::Begin(WStrView name, Record record) {
  const auto spelled = ToUtf8(name);
  // Checked before anything is counted or written. The length of one name must fit its 16-bit
  // field, in UTF-8 bytes rather than characters.
  if (records_.size() >= kMaxZipEntries || names_.size() + spelled.size() > kMaxZipNamesSize ||
      spelled.size() > UINT16_MAX) {
    Throw(kLimitExceeded);
  }
  unpackedSize_ += record.size;
  if (std::any_of(spelled.begin(), spelled.end(),
                  [](char c) { return static_cast<u8>(c) >= 0x80; })) {
    record.flags |= kUtf8Name;
  }
  // Taken before the header is put, so that it points at the header's first byte.
  record.offset = written_;
  record.nameStart = static_cast<u32>(names_.size());
  record.nameSize = static_cast<u16>(spelled.size());
  names_ += spelled;

  // A size of exactly 0xFFFFFFFF needs the extension too, because that value in the 32-bit field
  // is the mark that sends a reader there. Once either size needs it, both move, as a local header
  // must give both.
  const bool zip64 = record.size >= kMost32 || record.packedSize >= kMost32;
  Fields header;
  header.U32(kLocalSignature)
      .U16(VersionNeeded(record.method, zip64))
      .U16(record.flags)
      .U16(record.method)
      .U16(kEntryTime)
      .U16(kEntryDate)
      .U32(record.crc)
      .U32(zip64 ? kMost32 : record.packedSize)
      .U32(zip64 ? kMost32 : record.size)
      .U16(spelled.size())
      .U16(zip64 ? 20 : 0)
      .Raw(spelled);
  // Two bytes of id, two of length and two sizes of 8 bytes make the 20 announced above.
  if (zip64) header.U16(kZip64Field).U16(16).U64(record.size).U64(record.packedSize);
  Put(header.Held());
  records_.push_back(record);
}

void ZipWriter::WriteRecord(const Record& record) {
  // Unlike the local header, the directory gives just the values that do not fit, in this order. A
  // small entry at an offset of 5 GiB has only its offset here: wideSize is 8, and the extra field
  // is 12 bytes with its id and length.
  Fields wide;
  if (record.size >= kMost32) wide.U64(record.size);
  if (record.packedSize >= kMost32) wide.U64(record.packedSize);
  if (record.offset >= kMost32) wide.U64(record.offset);
  const auto wideSize = wide.Held().size();
  Fields fields;
  fields.U32(kRecordSignature)
      .U16(record.madeBy)
      .U16(VersionNeeded(record.method, wideSize > 0))
      .U16(record.flags)
      .U16(record.method)
      .U16(kEntryTime)
      .U16(kEntryDate)
      .U32(record.crc)
      .U32(std::min(record.packedSize, kMost32))
      .U32(std::min(record.size, kMost32))
      .U16(record.nameSize)
      .U16(wideSize > 0 ? wideSize + 4 : 0)
      .U16(0)
      .U16(0)
      .U16(0)
      .U32(record.attributes)
      .U32(std::min(record.offset, kMost32))
      .Raw(std::string_view(names_).substr(record.nameStart, record.nameSize));
  if (wideSize > 0) {
    fields.U16(kZip64Field).U16(wideSize);
    Put(fields.Held());
    Put(wide.Held());
  } else {
    Put(fields.Held());
  }
}

void ZipWriter::WriteEnd(u64 directoryStart) {
  const u64 count = records_.size();
  const u64 directorySize = written_ - directoryStart;
  Fields end;
  // Begin lets in up to 65,535 entries, and that number is itself the 16-bit mark, so an archive
  // that full gets the 64-bit records however small it is. The 44 is the 56 bytes of the first
  // record less its signature and size field.
  if (count >= kMostEntries16 || directorySize >= kMost32 || directoryStart >= kMost32) {
    const u64 end64Start = written_;
    end.U32(kEnd64Signature)
        .U64(44)
        .U16(kUnixSystem << 8 | kOwnVersion)
        .U16(kZip64Version)
        .U32(0)
        .U32(0)
        .U64(count)
        .U64(count)
        .U64(directorySize)
        .U64(directoryStart)
        .U32(kLocatorSignature)
        .U32(0)
        .U64(end64Start)
        .U32(1);
  }
  end.U32(kEndSignature)
      .U16(0)
      .U16(0)
      .U16(std::min(count, kMostEntries16))
      .U16(std::min(count, kMostEntries16))
      .U32(std::min(directorySize, kMost32))
      .U32(std::min(directoryStart, kMost32))
      .U16(0);
  Put(end.Held());
}

// A piece of a block or more goes straight to the target. The order holds because even one held
// byte added to such a piece exceeds kWriteBlock, so PutHeld has emptied held_ by then.
void ZipWriter::Put(ByteView bytes) {
  written_ += bytes.size();
  if (held_.size() + bytes.size() > kWriteBlock) PutHeld();
  if (bytes.size() >= kWriteBlock) return WriteAll(target_, bytes);
  // Grown as it is filled, so that a small archive takes no more.
  held_.insert(held_.end(), bytes.begin(), bytes.end());
}

void ZipWriter::PutHeld() {
  WriteAll(target_, held_);
  held_.clear();
}

void ZipWriter::Finish() {
  // Read before the records are put, as each of them moves written_ on.
  const auto directoryStart = written_;
  for (const auto& record : records_) WriteRecord(record);
  WriteEnd(directoryStart);
  PutHeld();
  // Cuts off what a longer target still has beyond the new end.
  ThrowIfFailed(target_.SetSize(written_));
  // An open refuses such a file, as a bomb, whatever part of it had kept the ratio down before.
  if (unpackedSize_ > MostUnpackedSize(written_)) Throw(kLimitExceeded);
}

}  // namespace host
