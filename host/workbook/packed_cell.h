#pragma once

#include <cstring>

#include "platform/bits.h"
#include "sdk/cells.h"
#include "sdk/results.h"

namespace host {

/// Bits of a 64-bit word.
struct PackedCellField {
  unsigned firstBit;
  unsigned width;

  constexpr u64 Mask() const { return ((u64{1} << width) - 1) << firstBit; }
  constexpr u64 In(u64 word) const { return (word & Mask()) >> firstBit; }
  constexpr u64 With(u64 value) const { return (value << firstBit) & Mask(); }
};

/// A cell in 16 bytes: its address, its format, and its value or the index of its formula's entry.
class PackedCell {
 public:
  /// Throws E_INVALIDARG for a cell off the grid, and kLimitExceeded for a format that is too high.
  explicit PackedCell(const Cell& cell)
      : header_(kPlace.With(PlaceOf(cell.address)) | kFormat.With(cell.format & kUnformatted) |
                kValueKind.With(KindOf(cell)) | kAlwaysCalculate.With(cell.alwaysCalculate)),
        payload_(std::visit([](const auto& value) { return BitsOf(value); }, cell.value)) {
    if (!cell.address.IsOnGrid()) Throw(E_INVALIDARG);
    if (cell.format >= kUnformatted && cell.format != kNoFormat) Throw(kLimitExceeded);
  }

  /// Places ascend in reading order.
  static u64 PlaceOf(CellAddress address) {
    return static_cast<u64>(address.row) * kColumnCount + static_cast<u64>(address.column);
  }

  u64 Place() const { return kPlace.In(header_); }
  i32 Row() const { return static_cast<i32>(Place() / kColumnCount); }
  i32 Column() const { return static_cast<i32>(Place() % kColumnCount); }

  bool HasFormula() const { return kHasFormula.In(header_) != 0; }
  /// Whether its value is more than a blank's; with a formula, the value that was given for it.
  bool HasValue() const { return kValueKind.In(header_) != kBlankKind; }

  /// The bits of the value; with a formula, the index that was given for them.
  u64 Payload() const { return payload_; }

  void SetFormulaIndex(u64 index) {
    header_ |= kHasFormula.With(1);
    payload_ = index;
  }

  void Unpack(u64 valueBits, Cell& cell) const {
    const auto format = static_cast<FormatId>(kFormat.In(header_));
    const auto valueKind = static_cast<size_t>(kValueKind.In(header_));
    cell.address = {Row(), Column()};
    cell.format = format == kUnformatted ? kNoFormat : format;
    cell.alwaysCalculate = kAlwaysCalculate.In(header_) != 0;
    cell.wideNumber = valueKind == kWideNumberKind;
    UnpackValue(valueBits, cell.value, cell.wideNumber ? kNumberKind : valueKind);
  }

 private:
  // The header is made in a register and stored whole: a cell stored field by field reads its
  // fresh memory first, and stalls on it.
  using Field = PackedCellField;
  static constexpr Field kPlace{0, 34};
  static constexpr Field kFormat{kPlace.firstBit + kPlace.width, 25};
  static constexpr Field kValueKind{kFormat.firstBit + kFormat.width, 3};
  static constexpr Field kAlwaysCalculate{kValueKind.firstBit + kValueKind.width, 1};
  static constexpr Field kHasFormula{kAlwaysCalculate.firstBit + kAlwaysCalculate.width, 1};
  static_assert(kHasFormula.firstBit + kHasFormula.width == 64);

  static constexpr FormatId kUnformatted =
      static_cast<FormatId>(kFormat.Mask() >> kFormat.firstBit);

  static_assert(u64{kRowCount} * kColumnCount == u64{1} << kPlace.width);
  static constexpr size_t kNumberKind = CellValue(0.0).index();
  static constexpr size_t kBlankKind = CellValue().index();
  /// A wide number takes a kind of its own past those of the value, which costs no bit.
  static constexpr size_t kWideNumberKind = std::variant_size_v<CellValue>;

  static_assert(kWideNumberKind < 1 << kValueKind.width);

  static size_t KindOf(const Cell& cell) {
    const auto kind = cell.value.index();
    return cell.wideNumber && kind == kNumberKind ? kWideNumberKind : kind;
  }

  template <class T>
  static u64 BitsOf(const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof value <= sizeof(u64));
    u64 bits = 0;
    if constexpr (!std::is_empty_v<T>) std::memcpy(&bits, &value, sizeof value);
    return bits;
  }

  template <size_t Kind = 0>
  static void UnpackValue(u64 bits, CellValue& value, size_t kind) {
    if (kind == Kind) {
      auto& held = value.emplace<Kind>();
      std::memcpy(static_cast<void*>(&held), &bits, sizeof held);
    } else if constexpr (Kind + 1 < std::variant_size_v<CellValue>) {
      UnpackValue<Kind + 1>(bits, value, kind);
    }
  }

  u64 header_;
  u64 payload_;
};

static_assert(sizeof(PackedCell) == 2 * sizeof(u64));

}  // namespace host
