#pragma once

#include <cstring>

#include "platform/bits.h"
#include "sdk/cells.h"
#include "sdk/results.h"

namespace host {

/// A cell in 16 bytes: its address, its format, and its value or the index of its formula's entry.
class PackedCell {
 public:
  /// Throws E_INVALIDARG for a cell off the grid, and kLimitExceeded for a format that is too high.
  explicit PackedCell(const Cell& cell)
      : place_(PlaceOf(cell.address)),
        format_(cell.format & kUnformatted),
        valueKind_(KindOf(cell)),
        alwaysCalculate_(cell.alwaysCalculate),
        hasFormula_(false),
        payload_(std::visit([](const auto& value) { return BitsOf(value); }, cell.value)) {
    if (!cell.address.IsOnGrid()) Throw(E_INVALIDARG);
    if (cell.format >= kUnformatted && cell.format != kNoFormat) Throw(kLimitExceeded);
  }

  /// Places ascend in reading order.
  static u64 PlaceOf(CellAddress address) {
    return static_cast<u64>(address.row) * kColumnCount + static_cast<u64>(address.column);
  }

  u64 Place() const { return place_; }
  i32 Row() const { return static_cast<i32>(Place() / kColumnCount); }
  i32 Column() const { return static_cast<i32>(Place() % kColumnCount); }

  bool HasFormula() const { return hasFormula_; }

  /// The bits of the value; with a formula, the index that was given for them.
  u64 Payload() const { return payload_; }

  void SetFormulaIndex(u64 index) {
    hasFormula_ = true;
    payload_ = index;
  }

  void Unpack(u64 valueBits, Cell& cell) const {
    cell.address = {Row(), Column()};
    cell.format = format_ == kUnformatted ? kNoFormat : static_cast<FormatId>(format_);
    cell.alwaysCalculate = alwaysCalculate_;
    cell.wideNumber = valueKind_ == kWideNumberKind;
    UnpackValue(valueBits, cell.value, cell.wideNumber ? kNumberKind : valueKind_);
  }

 private:
  static constexpr unsigned kPlaceBits = 34;
  static constexpr unsigned kFormatBits = 25;
  static constexpr unsigned kValueKindBits = 3;
  static constexpr FormatId kUnformatted = BitField{0, kFormatBits}.Mask();

  static_assert(u64{kRowCount} * kColumnCount == u64{1} << kPlaceBits);
  static constexpr size_t kNumberKind = CellValue(0.0).index();
  /// A wide number takes a kind of its own past those of the value, which costs no bit.
  static constexpr size_t kWideNumberKind = std::variant_size_v<CellValue>;

  static_assert(kWideNumberKind < 1 << kValueKindBits);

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

  u64 place_ : kPlaceBits;
  u64 format_ : kFormatBits;
  u64 valueKind_ : kValueKindBits;
  u64 alwaysCalculate_ : 1;
  u64 hasFormula_ : 1;
  u64 payload_;
};

static_assert(sizeof(PackedCell) == 2 * sizeof(u64));

}  // namespace host
