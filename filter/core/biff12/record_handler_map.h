// A reader's table from record type to handler, built at compile time:
//
//   static constexpr auto kHandlers = MakeHandlerMap<KSstPartHandler>({
//       {BrtSSTItem, &KSstPartHandler::OnBrtSSTItem},
//   });
//   kHandlers.ReadAll(*this, records_);
//
// A record that is not in the table is skipped.
#pragma once

#include <array>

#include "filter/core/biff12/record_reader.h"

namespace xlsb {

template <class Reader>
struct RecordHandler {
  RecordType type;
  void (Reader::*handle)(FieldCursor);
};

template <class Reader, size_t N>
class RecordHandlerMap {
 public:
  consteval explicit RecordHandlerMap(const RecordHandler<Reader> (&handlers)[N]) {
    for (size_t i = 0; i < N; ++i) {
      handlers_[i] = handlers[i];
      auto slot = FirstSlot(handlers[i].type);
      while (slots_[slot] != kEmpty) slot = FirstSlot(slot + 1);
      slots_[slot] = static_cast<u8>(i + 1);
    }
  }

  bool Handles(RecordType type) const { return Find(type) != nullptr; }

  /// Hands the current record to its handler; false when it has none.
  bool Dispatch(Reader& reader, const KXlsbRecordReader& records) const {
    const auto* handler = Find(records.Type());
    if (handler) (reader.*handler->handle)(records.Fields());
    return handler != nullptr;
  }

  /// Dispatches every record that is left.
  void ReadAll(Reader& reader, KXlsbRecordReader& records) const {
    while (records.Next()) Dispatch(reader, records);
  }

  /// Dispatches the records up to and including the next `end`; false when the part ends first.
  bool ReadThrough(RecordType end, Reader& reader, KXlsbRecordReader& records) const {
    while (records.Next()) {
      const bool last = records.Type() == end;
      Dispatch(reader, records);
      if (last) return true;
    }
    return false;
  }

 private:
  static_assert(N < 0xFF);
  static constexpr size_t kSlotCount = std::bit_ceil(4 * N);
  static constexpr u8 kEmpty = 0;

  static constexpr size_t FirstSlot(size_t type) { return type % kSlotCount; }

  const RecordHandler<Reader>* Find(RecordType type) const {
    for (auto slot = FirstSlot(type); slots_[slot] != kEmpty; slot = FirstSlot(slot + 1)) {
      const auto& handler = handlers_[slots_[slot] - 1];
      if (handler.type == type) return &handler;
    }
    return nullptr;
  }

  std::array<RecordHandler<Reader>, N> handlers_{};
  // An open-addressed hash table of handler numbers, counted from 1.
  std::array<u8, kSlotCount> slots_{};
};

template <class Reader, size_t N>
consteval auto MakeHandlerMap(const RecordHandler<Reader> (&handlers)[N]) {
  return RecordHandlerMap<Reader, N>(handlers);
}

}  // namespace xlsb
