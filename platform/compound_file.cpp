// Storages to and from the bytes of a compound file.

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

#include <gsf/gsf.h>

#include "platform/byte_cursor.h"
#include "platform/file.h"
#include "platform/storage.h"
#include "platform/text.h"

namespace {

constexpr std::array<u8, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr int kMaxDepth = 256;
constexpr size_t kMaxEntries = 10'000;

// The file's header, and the marks of its allocation table.
constexpr size_t kSectorShiftAt = 30, kHeaderTableAt = 76, kHeaderTableSize = 109;
constexpr u32 kFreeSector = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE;
constexpr u16 kSmallSectorShift = 9, kLargeSectorShift = 12;
// The kinds of a directory entry.
constexpr u8 kStorage = 1, kStream = 2, kRoot = 5;

/// None for a header that gives neither of the two sizes, or that is cut before it gives one.
std::optional<u64> SectorSizeOf(ByteView file) {
  ByteCursor header(file.subspan(std::min(file.size(), kSectorShiftAt)));
  const auto shift = header.U16();
  if (shift != kSmallSectorShift && shift != kLargeSectorShift) return std::nullopt;
  return u64{1} << shift;
}

template <class T>
using Owned = std::unique_ptr<T, void (*)(gpointer)>;

/// Takes the object of a call that answers null when it fails.
template <class T>
Owned<T> Own(T* object, HRESULT failure) {
  if (!object) Throw(failure);
  return {object, g_object_unref};
}

void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    // Failures are reported by result, not on standard error.
    const auto ignore = [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {};
    for (const char* domain : {"libgsf", "libgsf:msole"}) {
      g_log_set_handler(domain, G_LOG_LEVEL_MASK, ignore, nullptr);
    }
  });
}

/// libgsf follows the links between directory entries by recursion, and takes quadratic time over
/// them. Whatever chain of sectors it is led along, it meets no entry that this does not count.
size_t CountLinkedEntries(ByteView file) {
  constexpr size_t kSmallestSector = 64;
  constexpr size_t kNameAndItsLength = 66;
  constexpr size_t kColour = 1;
  constexpr int kLinks = 3;

  std::unordered_set<u32> linked;
  for (size_t start = 0; start < file.size(); start += kSmallestSector) {
    ByteCursor entry(file.subspan(start));
    entry.Skip(kNameAndItsLength);
    if (const auto type = entry.U8(); type != kStorage && type != kStream && type != kRoot)
      continue;
    entry.Skip(kColour);
    for (int link = 0; link < kLinks; ++link) {
      if (const auto target = entry.U32(); target < file.size() / kSmallestSector)
        linked.insert(target);
    }
  }
  return linked.size();
}

/// libgsf reads only the sectors that a stream needs, and takes a file whose end is cut off for
/// whole while no stream lies there; whatever reads such a file next may read all that its
/// allocation table says is in use. Only the part of the table that the header locates is
/// checked, which is all of it in a file of up to some 7 MB.
bool IsCutShort(ByteView file) {
  const auto sectorSizeOf = SectorSizeOf(file);
  if (!sectorSizeOf) return false;
  const u64 sectorSize = *sectorSizeOf;
  const u64 entriesPerSector = sectorSize / sizeof(u32);
  ByteCursor table(file.subspan(std::min(file.size(), kHeaderTableAt)));
  std::optional<u64> lastUsed;
  for (u64 tableSector = 0; tableSector < kHeaderTableSize; ++tableSector) {
    const u64 sector = table.U32();
    if (sector == kFreeSector || sector == kEndOfChain) continue;
    const u64 start = (sector + 1) * sectorSize;
    if (start + sectorSize > file.size()) return true;
    ByteCursor entries(file.subspan(start, sectorSize));
    for (u64 i = 0; i < entriesPerSector; ++i) {
      if (entries.U32() != kFreeSector) lastUsed = tableSector * entriesPerSector + i;
    }
  }
  // A writer may leave the last sector short.
  return lastUsed && (*lastUsed + 1) * sectorSize >= file.size();
}

/// libgsf reads the directory and the mini stream as far as their chains of sectors lead, and the
/// directory tree as far as it does not lead back into itself; a file whose chains loop, run past
/// the end or into free sectors would reach the saved book as it is, and no reader takes it there.
bool HasBrokenChains(ByteView file) {
  constexpr size_t kTableCountAt = 44, kEntrySize = 128;
  constexpr size_t kTypeAt = 66, kLinksAt = 68, kStartAt = 116;
  constexpr u32 kNoEntry = 0xFFFFFFFF;
  constexpr size_t kSmallSector = size_t{1} << kSmallSectorShift, kMiniSectorSize = 64;

  const auto sectorSizeOf = SectorSizeOf(file);
  if (!sectorSizeOf) return false;
  const size_t sectorSize = *sectorSizeOf;
  // A writer may leave the last sector short.
  const u64 sectorCount = (file.size() + sectorSize - 1) / sectorSize - 1;
  const auto sector = [&](u64 index) {
    const u64 start = (index + 1) * sectorSize;
    return start < file.size() ? file.subspan(start, std::min<u64>(sectorSize, file.size() - start))
                               : ByteView();
  };

  ByteCursor header(file.subspan(std::min(file.size(), kTableCountAt)));
  const auto tableSectors = header.U32();
  const auto directoryStart = header.U32();
  header.Skip(4);
  const auto miniStreamCutoff = header.U32();
  const auto miniTableStart = header.U32();
  header.Skip(4);
  auto nextTableList = header.U32();
  header.Skip(4);
  std::vector<u32> tableList;
  for (size_t i = 0; i < kHeaderTableSize; ++i) tableList.push_back(header.U32());
  // Each further sector of the list ends with the number of the next.
  while (nextTableList < sectorCount && tableList.size() < u64{tableSectors} + kHeaderTableSize) {
    ByteCursor list(sector(nextTableList));
    for (size_t i = 0; i + 1 < sectorSize / sizeof(u32); ++i) tableList.push_back(list.U32());
    nextTableList = list.U32();
  }
  std::vector<u32> table;
  // Entries past the sectors of the file lead nowhere.
  for (const auto tableSector : tableList) {
    if (table.size() / (sectorSize / sizeof(u32)) >= tableSectors || table.size() >= sectorCount) {
      break;
    }
    if (tableSector == kFreeSector || tableSector == kEndOfChain) continue;
    if (tableSector >= sectorCount) return true;
    ByteCursor entries(sector(tableSector));
    for (size_t i = 0; i < sectorSize / sizeof(u32); ++i) table.push_back(entries.U32());
  }

  // A chain without a loop takes each sector of its table at most once.
  const auto chainIn = [&](const std::vector<u32>& links, u64 sectors,
                           u32 first) -> std::optional<std::vector<u32>> {
    std::vector<u32> chain;
    for (u32 at = first; at != kEndOfChain; at = links[at]) {
      if (at >= links.size() || at >= sectors || chain.size() == links.size()) return std::nullopt;
      chain.push_back(at);
    }
    return chain;
  };
  const auto directory = chainIn(table, sectorCount, directoryStart);
  const auto miniTableChain = miniTableStart == kEndOfChain || miniTableStart == kFreeSector
                                  ? std::vector<u32>()
                                  : chainIn(table, sectorCount, miniTableStart);
  if (!directory || directory->empty() || !miniTableChain) return true;
  std::vector<u32> miniTable;
  for (const auto at : *miniTableChain) {
    ByteCursor entries(sector(at));
    for (size_t i = 0; i < sectorSize / sizeof(u32); ++i) miniTable.push_back(entries.U32());
  }

  const size_t entriesPerSector = sectorSize / kEntrySize;
  const u64 entryCount = directory->size() * entriesPerSector;
  const auto entry = [&](u32 index) {
    const auto bytes = sector((*directory)[index / entriesPerSector]);
    return bytes.subspan(std::min(bytes.size(), index % entriesPerSector * kEntrySize));
  };
  /// The first sector and the size of an entry's stream.
  const auto streamOf = [&](u32 index) {
    ByteCursor fields(entry(index));
    fields.Skip(kStartAt);
    const auto first = fields.U32();
    // A file of small sectors may leave the upper half of a size unset.
    const u64 size = sectorSize == kSmallSector ? fields.U32() : fields.U64();
    return std::pair(first, size);
  };
  // The root holds the mini stream, in which each stream lies that holds less than the cutoff.
  const u64 miniSectorCount = (streamOf(0).second + kMiniSectorSize - 1) / kMiniSectorSize;
  const auto fitsItsChain = [&](u32 index) {
    const auto [first, size] = streamOf(index);
    if (size == 0) return true;
    const bool small = index != 0 && size < miniStreamCutoff;
    const auto chain =
        small ? chainIn(miniTable, miniSectorCount, first) : chainIn(table, sectorCount, first);
    return chain && chain->size() * (small ? kMiniSectorSize : sectorSize) >= size;
  };

  std::vector<bool> reached(entryCount);
  std::vector<u32> pending{0};
  while (!pending.empty()) {
    const auto index = pending.back();
    pending.pop_back();
    if (index == kNoEntry) continue;
    if (index >= entryCount || reached[index]) return true;
    reached[index] = true;
    ByteCursor fields(entry(index));
    fields.Skip(kTypeAt);
    const auto type = fields.U8();
    fields.Skip(kLinksAt - kTypeAt - 1);
    const auto left = fields.U32();
    const auto right = fields.U32();
    const auto child = fields.U32();
    if (type != (index == 0 ? kRoot : kStorage) && type != kStream) return true;
    if (type == kStream && child != kNoEntry) return true;
    if (type != kStorage && !fitsItsChain(index)) return true;
    // The root's siblings are never followed.
    if (index != 0) pending.insert(pending.end(), {left, right});
    if (type != kStream) pending.push_back(child);
  }
  return false;
}

/// gsf_infile_child_by_index would report a failure in the log domain of the whole application.
GsfInput* ChildOf(GsfInfile* parent, int index) {
  return GSF_INFILE_CLASS(G_OBJECT_GET_CLASS(parent))->child_by_index(parent, index, nullptr);
}

class StorageReader {
 public:
  explicit StorageReader(size_t fileSize) : bytesLeft_(fileSize) {}

  void ReadStorage(GsfInfile* source, IStorage& target, int depth) {
    if (depth > kMaxDepth) Throw(STG_E_DOCFILECORRUPT);
    GUID classId;
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(source), reinterpret_cast<guint8*>(&classId));
    target.SetClass(classId);

    for (int i = 0, count = gsf_infile_num_children(source); i < count; ++i) {
      const auto child = Own(ChildOf(source, i), STG_E_DOCFILECORRUPT);
      const char* utf8Name = gsf_input_name(child.get());
      const auto name = FromUtf8(utf8Name ? utf8Name : "");
      if (gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
        ReadStorage(GSF_INFILE(child.get()), *target.CreateStorage(name), depth + 1);
      } else {
        ReadStream(child.get(), *target.CreateStream(name));
      }
    }
  }

 private:
  void ReadStream(GsfInput* source, IStream& target) {
    const auto size = static_cast<size_t>(gsf_input_size(source));
    // Streams that share their sectors could otherwise multiply a small file.
    if (size > bytesLeft_) Throw(STG_E_DOCFILECORRUPT);
    bytesLeft_ -= size;
    if (size == 0) return;
    const auto* bytes = gsf_input_read(source, size, nullptr);
    if (!bytes) Throw(STG_E_DOCFILECORRUPT);
    WriteAll(target, {bytes, size});
  }

  size_t bytesLeft_;
};

void Check(gboolean succeeded) {
  if (!succeeded) Throw(STG_E_WRITEFAULT);
}

void WriteStorage(const IStorage& source, GsfOutfile* target) {
  const auto classId = source.Class();
  Check(gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(target),
                                       reinterpret_cast<const guint8*>(&classId)));
  for (const auto& [name, isStorage] : source.Elements()) {
    const auto child =
        Own(gsf_outfile_new_child(target, ToUtf8(name).c_str(), isStorage), STG_E_WRITEFAULT);
    if (isStorage) {
      WriteStorage(*source.OpenStorage(name), GSF_OUTFILE(child.get()));
    } else if (const auto bytes = ReadAll(*source.OpenStream(name)); !bytes.empty()) {
      Check(gsf_output_write(child.get(), bytes.size(), bytes.data()));
    }
    Check(gsf_output_close(child.get()));
  }
}

}  // namespace

bool StgIsStorage(IStream& stream) {
  std::array<u8, kSignature.size()> start{};
  ThrowIfFailed(stream.Seek(0));
  ReadSome(stream, start);
  return start == kSignature;
}

ComPtr<IStorage> StgOpenStorageOnStream(IStream& stream) {
  if (!StgIsStorage(stream)) return nullptr;
  InitLibrary();
  const auto bytes = ReadAll(stream);
  if (CountLinkedEntries(bytes) > kMaxEntries || IsCutShort(bytes) || HasBrokenChains(bytes)) {
    Throw(STG_E_DOCFILECORRUPT);
  }
  const auto input =
      Own(gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE),
          E_OUTOFMEMORY);
  const auto root = Own(gsf_infile_msole_new(input.get(), nullptr), STG_E_DOCFILECORRUPT);

  auto storage = StgCreateDocfile();
  StorageReader(bytes.size()).ReadStorage(root.get(), *storage, 0);
  return storage;
}

ComPtr<IStorage> StgOpenStorage(WStrView path) {
  return StgOpenStorageOnStream(*OpenFileStream(path, FileMode::Read));
}

void WriteCompoundFile(const IStorage& storage, IStream& target) {
  InitLibrary();
  const auto output = Own(gsf_output_memory_new(), E_OUTOFMEMORY);
  const auto root = Own(gsf_outfile_msole_new(output.get()), E_OUTOFMEMORY);
  WriteStorage(storage, root.get());
  Check(gsf_output_close(GSF_OUTPUT(root.get())));
  WriteAll(target, {gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(output.get())),
                    static_cast<size_t>(gsf_output_size(output.get()))});
}
