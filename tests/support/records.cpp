/*
 * Builds record bodies field by field and turns lists of records into the bytes of a part and
 * back. The `Record` methods append to `body` and return the record, so the order of a chain of
 * calls is the order of its fields. `Serialize` puts a type and a size before each body;
 * `ParseRecords` undoes that with helpers that move one view forward until it is empty.
 */
#include "tests/support/records.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>

namespace test {
namespace {

template <class T>
Record& Append(Record& record, T value) {
  return record.Raw(ByteView(reinterpret_cast<const u8*>(&value), sizeof value));
}

// Writes seven bits a byte, the lowest first, with the high bit set while more follow: 300 becomes
// AC 02. Zero still takes one byte.
void AppendGroups(Bytes& out, size_t value) {
  for (; value >= 0x80; value /= 0x80) out.push_back(0x80 + value % 0x80);
  out.push_back(value);
}

// Moves the caller's view past the bytes it returns. The size is checked first, so a call that
// throws leaves the view where it was.
ByteView Take(ByteView& bytes, size_t count) {
  if (count > bytes.size()) throw std::runtime_error("cut record");
  const auto taken = bytes.first(count);
  bytes = bytes.subspan(count);
  return taken;
}

// The groups after this byte weigh 0x80 times more: AC 02 gives 0x2C + 0x80 * 2 = 300.
size_t TakeGroups(ByteView& bytes) {
  const u8 byte = Take(bytes, 1).front();
  return byte < 0x80 ? byte : byte - 0x80 + 0x80 * TakeGroups(bytes);
}

auto HasType(u16 type) {
  return [type](const Record& record) { return record.type == type; };
}

}  // namespace

Bytes Hex(std::string_view text) {
  const auto bytes = QByteArray::fromHex(QByteArray(text.data(), static_cast<int>(text.size())));
  return {bytes.begin(), bytes.end()};
}

std::string ToHex(ByteView bytes) {
  return QByteArray(AsChars(bytes).data(), static_cast<int>(bytes.size())).toHex(' ').toStdString();
}

Record& Record::U8(u32 value) { return Append(*this, static_cast<u8>(value)); }
Record& Record::U16(u32 value) { return Append(*this, static_cast<u16>(value)); }
Record& Record::U32(u32 value) { return Append(*this, value); }
Record& Record::I32(i32 value) { return Append(*this, value); }
Record& Record::F64(double value) { return Append(*this, value); }
Record& Record::Raw(std::string_view hex) { return Raw(Hex(hex)); }
Record& Record::Zeros(size_t count) { return Raw(Bytes(count)); }
// The length counts UTF-16 units, not bytes: u"Rich" gives 4 and then 8 bytes. An empty text has
// the length 0, unlike NoText(), whose length is FFFFFFFF.
Record& Record::Text(WStrView text) { return U32(text.size()).Raw(AsBytes(text)); }
Record& Record::NoText() { return I32(-1); }

Record& Record::Raw(ByteView bytes) {
  std::copy(bytes.begin(), bytes.end(), std::back_inserter(body));
  return *this;
}

Record& Record::Rfx(u32 firstRow, u32 lastRow, u32 firstColumn, u32 lastColumn) {
  return U32(firstRow).U32(lastRow).U32(firstColumn).U32(lastColumn);
}

Record& Record::Formula(std::string_view tokensHex, std::string_view extraHex) {
  const auto tokens = Hex(tokensHex);
  const auto extra = Hex(extraHex);
  return U32(tokens.size()).Raw(tokens).U32(extra.size()).Raw(extra);
}

std::ostream& operator<<(std::ostream& out, const Record& record) {
  return out << record.type << " [" << ToHex(record.body) << "]";
}

Records operator+(Records first, const Records& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Bytes Serialize(const Records& records) {
  Bytes out;
  for (const auto& record : records) {
    AppendGroups(out, record.type);
    AppendGroups(out, record.body.size());
    out.insert(out.end(), record.body.begin(), record.body.end());
  }
  return out;
}

Records ParseRecords(ByteView bytes) {
  Records records;
  while (!bytes.empty()) {
    const auto type = static_cast<u16>(TakeGroups(bytes));
    const auto size = TakeGroups(bytes);
    records.push_back(Record{type}.Raw(Take(bytes, size)));
  }
  return records;
}

Records AllOf(const Records& records, u16 type) {
  Records found;
  std::copy_if(records.begin(), records.end(), std::back_inserter(found), HasType(type));
  return found;
}

Record FirstOf(const Records& records, u16 type) {
  const auto found = std::find_if(records.begin(), records.end(), HasType(type));
  if (found == records.end()) throw std::runtime_error("no record " + std::to_string(type));
  return *found;
}

// Without `begin` both searches stop at the end of the list, and without `end` the block runs
// through the last record. The first `end` closes it, even that of a nested block of the same
// type.
Records Block(const Records& records, u16 begin, u16 end) {
  const auto first = std::find_if(records.begin(), records.end(), HasType(begin));
  const auto last = std::find_if(first, records.end(), HasType(end));
  return {first, last == records.end() ? last : last + 1};
}

std::vector<u16> TypesOf(const Records& records) {
  std::vector<u16> types;
  for (const auto& record : records) types.push_back(record.type);
  return types;
}

}  // namespace test
