// Builds and takes apart BIFF12 records without the filter's own reader and writer.
#pragma once

#include <ostream>

#include "filter/core/biff12/record_types.h"
#include "platform/types.h"

namespace test {

using enum xlsb::RecordType;

/// What a u32 index holds when it points nowhere: no format, no sheet, no icon.
inline constexpr u32 kNone = 0xFFFFFFFF;

/// The tokens of the formula `1`, for Record::Formula.
inline constexpr std::string_view kFormulaOne = "1e 0100";

/// Bytes from text such as "01 00 ff"; white space is ignored.
Bytes Hex(std::string_view text);
std::string ToHex(ByteView bytes);

/// A record: Record{BrtCellRk}.U32(column).U32(xf).U32(rk), or Record{BrtCellRk, Hex("...")}.
struct Record {
  u16 type = 0;
  Bytes body;

  Record& U8(u32 value);
  Record& U16(u32 value);
  Record& U32(u32 value);
  Record& I32(i32 value);
  Record& F64(double value);
  Record& Raw(ByteView bytes);
  Record& Raw(std::string_view hex);
  Record& Zeros(size_t count);

  /// An XLWideString, and an absent one.
  Record& Text(WStrView text);
  Record& NoText();

  Record& Rfx(u32 firstRow, u32 lastRow, u32 firstColumn, u32 lastColumn);

  /// cce, the tokens, cb, the extra data.
  Record& Formula(std::string_view tokensHex, std::string_view extraHex = {});

  friend bool operator==(const Record&, const Record&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Record& record);
};

using Records = std::vector<Record>;

Records operator+(Records first, const Records& second);

Bytes Serialize(const Records& records);

/// Throws for a cut record.
Records ParseRecords(ByteView bytes);

Records AllOf(const Records& records, u16 type);

/// Throws when there is none.
Record FirstOf(const Records& records, u16 type);

/// From the first `begin` through the `end` after it; empty when there is no `begin`.
Records Block(const Records& records, u16 begin, u16 end);

std::vector<u16> TypesOf(const Records& records);

}  // namespace test
