#include "fuzz/support/checks.h"

#include <algorithm>
#include <atomic>
#include <iostream>

#include <sanitizer/allocator_interface.h>

#include "host/application/book_file.h"
#include "host/application/linked_file.h"
#include "host/package/zip_reader.h"
#include "sdk/results.h"
#include "tests/support/round_trip.h"
#include "tests/support/temp_folder.h"

namespace fuzz {
namespace {

/// Reads the file as for an external reference.
void Fetch(WStrView path) {
  constexpr CellRange kBlock{.lastRow = 40, .lastColumn = 20};
  host::LinkedFile file(test::SharedApplication(), path);
  if (file.SheetNames().empty()) return;
  file.FetchName(0, u"Sales");
  file.Fetch(0, kBlock);
}

/// Makes the requests that go back to the file after the open: the rows of all pivot caches, read
/// as the host reads them, through one open of the file.
void ReadOnDemand(host::BookFile& file) {
  SucceededOrRefused(ResultOf([&] { file.LoadPivotRows(/*withProgress=*/false); }));
}

/// The bytes that the program has taken from the heap, and the most since the last Reset.
class HeapGauge {
 public:
  static HeapGauge& Instance() {
    static HeapGauge gauge;
    return gauge;
  }

  void Reset() { peak_ = current_.load(); }
  i64 Growth(i64 from) const { return peak_.load() - from; }
  i64 Current() const { return current_.load(); }

 private:
  HeapGauge() { __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree); }

  static void OnAllocate(const volatile void* /*pointer*/, size_t size) {
    auto& gauge = Instance();
    const auto now = gauge.current_ += static_cast<i64>(size);
    for (auto peak = gauge.peak_.load();
         now > peak && !gauge.peak_.compare_exchange_weak(peak, now);)
      continue;
  }

  static void OnFree(const volatile void* pointer) {
    Instance().current_ -=
        static_cast<i64>(__sanitizer_get_allocated_size(const_cast<void*>(pointer)));
  }

  std::atomic<i64> current_ = 0;
  std::atomic<i64> peak_ = 0;
};

/// The memory that an open and a save may take: four times the largest part, and 64 MB.
i64 MemoryBoundOf(ByteView input) {
  constexpr i64 kHarmless = 64 << 20;
  constexpr i64 kPerByteOfLargestPart = 4;
  u64 largest = input.size();
  std::ignore = ResultOf([&] {
    const auto stream = CreateMemoryStream({input.begin(), input.end()});
    if (const auto zip = host::ZipReader::Open(*stream)) {
      for (const auto& entry : zip->Entries()) largest = std::max(largest, entry.size);
    }
  });
  return kHarmless + kPerByteOfLargestPart * static_cast<i64>(largest);
}

}  // namespace

void Require(bool kept, std::string_view promise, HRESULT result) {
  if (kept) return;
  std::cerr << "Broken promise: " << promise << " (" << std::hex << result << ")\n";
  std::abort();
}

bool SucceededOrRefused(HRESULT result) {
  Require(result != E_UNEXPECTED && result != E_OUTOFMEMORY, "a failure has a cause", result);
  return Succeeded(result);
}

void CheckRoundTrip(ByteView input) {
  static const test::TempFolder folder;
  const auto path = folder.PathOf(u"input.xlsb");
  test::WriteFile(path, input);
  SucceededOrRefused(ResultOf([&] { Fetch(path); }));

  auto& heap = HeapGauge::Instance();
  const auto bound = MemoryBoundOf(input);
  const auto before = heap.Current();
  heap.Reset();
  host::Book book;
  host::BookFile file(test::SharedApplication(), book);
  if (!SucceededOrRefused(ResultOf([&] { file.Open(FilterMedium::OfPath(path)); }))) return;
  ReadOnDemand(file);

  const auto saved = FilterMedium::OfStream(*CreateMemoryStream());
  auto result = ResultOf([&] { file.Save(saved, {.synchronous = true}); });
  Require(heap.Growth(before) <= bound,
          "an open and a save take no more than four times the largest part and 64 MB");
  // A save fails as an open would fail on what it would write.
  Require(Succeeded(result) || result == kLimitExceeded, "a book that has opened can be saved",
          result);
  if (Failed(result)) return;

  host::Book copy;
  result = ResultOf([&] { host::BookFile(test::SharedApplication(), copy).Open(saved); });
  Require(Succeeded(result), "a saved file opens", result);
}

}  // namespace fuzz
