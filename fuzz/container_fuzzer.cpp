// Reads a compound file, writes it again and decrypts it.

#include <cstring>

#include "fuzz/support/checks.h"
#include "fuzz/support/container_password.h"
#include "fuzz/support/part_mutator.h"
#include "sdk/crypto.h"

namespace fuzz {
namespace {

constexpr size_t kInfoHeaderSize = 8;

/// Null when it is refused.
ComPtr<IStorage> OpenContainer(ByteView input) {
  // Stays null when the open fails, though a failure without a cause of its own still ends the
  // process.
  ComPtr<IStorage> storage;
  const auto stream = CreateMemoryStream({input.begin(), input.end()});
  SucceededOrRefused(ResultOf([&] { storage = StgOpenStorageOnStream(*stream); }));
  return storage;
}

Bytes BytesOf(const IStorage& storage) {
  const auto stream = CreateMemoryStream();
  const auto result = ResultOf([&] { WriteCompoundFile(storage, *stream); });
  Require(Succeeded(result), "a compound file that has been read can be written", result);
  return ReadAll(*stream);
}

/// The encryption information may be XML, behind its header.
void MutateStream(IStorage& storage, Dice& dice) {
  const auto name = dice.OneIn(4) ? kEncryptedPackageName : kEncryptionInfoName;
  const auto stream = storage.OpenStream(name);
  // An absent stream counts as empty, and CreateStream below adds it.
  auto head = stream ? ReadAll(*stream) : Bytes();
  // Three times in four the header is kept from MutatePart, which then sees the rest as a part of
  // its own; a stream of 5 bytes keeps all 5 and leaves an empty tail.
  const auto kept = dice.OneIn(4) ? 0 : std::min(kInfoHeaderSize, head.size());
  Bytes tail(head.begin() + kept, head.end());
  head.resize(kept);
  MutatePart(tail, dice);

  const auto mutated = storage.CreateStream(name);
  WriteAll(*mutated, head);
  WriteAll(*mutated, tail);
}

/// Sectors stay in their places, and the numbers that chain them change.
void MutateSectors(std::span<u8> file, Dice& dice) {
  constexpr size_t kSmallNumbers = 24;
  // Gives -4 to 19: the negative ones are the special marks of a compound file, the others low
  // sector numbers.
  auto number = static_cast<i32>(dice.Below(kSmallNumbers)) - 4;
  if (dice.OneIn(4)) number = static_cast<i32>(dice.Below(UINT32_MAX));
  // Only aligned slots are hit: 10 bytes have two, at 0 and 4. Below divides by the number of
  // slots, so the file must hold at least 4 bytes, which the caller's loop ensures.
  std::memcpy(&file[dice.Below(file.size() / sizeof number) * sizeof number], &number,
              sizeof number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  const auto storage = OpenContainer({data, size});
  if (!storage) return 0;
  Require(bool(OpenContainer(BytesOf(*storage))), "a compound file that has been written opens");
  SucceededOrRefused(DecryptStorage_OOXML(*storage, nullptr, *CreateMemoryStream(), kPassword));
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(u8* data, size_t size, size_t capacity, unsigned seed) {
  Dice dice(seed);
  // Falls through to the sector changes when the container does not open or the result exceeds the
  // capacity; Deliver has then written nothing to the buffer.
  if (const auto storage = dice.OneIn(2) ? OpenContainer({data, size}) : nullptr) {
    MutateStream(*storage, dice);
    if (const auto mutated = Deliver(BytesOf(*storage), data, capacity)) return mutated;
  }
  constexpr size_t kMostChanges = 16;
  for (auto changes = 1 + dice.Below(kMostChanges); changes > 0 && size >= sizeof(i32); --changes) {
    MutateSectors({data, size}, dice);
  }
  return size;
}

}  // namespace fuzz
