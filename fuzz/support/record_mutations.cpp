#include "fuzz/support/record_mutations.h"

#include <algorithm>
#include <limits>
#include <map>

namespace fuzz {
namespace {

using test::Record;
using test::Records;

constexpr size_t kLongestRun = 24;
constexpr size_t kRecordTypeCount = 1200;

// The edges of the integer types and of the grid.
constexpr u32 kEdgeIntegers[] = {0,          1,          2,          3,         0x7F,
                                 0x80,       0xFF,       0x100,      0x3FFF,    0x4000,
                                 0x7FFF,     0xFFFF,     0x10000,    0xFFFFF,   0x100000,
                                 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};

// Future-record blocks of other programs, of the one that names no product, and of the host's
// suite.
constexpr u32 kProductVersions[] = {0x7FFFFFFF, 0x0001000C, 0x00001100, 0x01FF500F};

using Real = std::numeric_limits<double>;
constexpr double kEdgeReals[] = {Real::quiet_NaN(),
                                 Real::infinity(),
                                 Real::max(),
                                 Real::lowest(),
                                 Real::denorm_min(),
                                 -1,
                                 5e9,
                                 1e19};

/// Each type is as likely as any other, so that the cells do not hide the rare records.
size_t PickRecord(const Records& records, Dice& dice) {
  std::map<u16, std::vector<size_t>> placesByType;
  for (size_t i = 0; i < records.size(); ++i) placesByType[records[i].type].push_back(i);
  return dice.OneOf(dice.OneOf(placesByType).second);
}

Records RunFrom(const Records& records, size_t first, Dice& dice) {
  const auto longest = dice.OneIn(2) ? 1 : std::min(kLongestRun, records.size() - first);
  const auto run = std::span(records).subspan(first, 1 + dice.Below(longest));
  return {run.begin(), run.end()};
}

void Insert(Records& records, size_t place, const Records& run) {
  records.insert(records.begin() + place, run.begin(), run.end());
}

void Overwrite(Bytes& body, const Record& field, Dice& dice) {
  const auto size = field.body.size();
  if (body.size() < size) body.resize(size);
  auto offset = dice.Below(body.size() - size + 1);
  if (dice.OneIn(2)) offset -= offset % size;
  std::copy_n(field.body.begin(), size, body.begin() + offset);
}

void MutateBody(Bytes& body, Dice& dice) {
  constexpr size_t kSmallNumbers = 20;
  constexpr size_t kByteValues = 256;
  dice.DoOneOf({
      [&] { MutateBytes(body); },
      [&] { Overwrite(body, Record().U8(dice.Below(kByteValues)), dice); },
      [&] { Overwrite(body, Record().U8(dice.Below(kSmallNumbers)), dice); },
      [&] { Overwrite(body, Record().U16(dice.OneOf(kEdgeIntegers)), dice); },
      [&] { Overwrite(body, Record().U32(dice.OneOf(kEdgeIntegers)), dice); },
      [&] { Overwrite(body, Record().F64(dice.OneOf(kEdgeReals)), dice); },
  });
}

/// A future-record block around records that the filter may read, or only around a block's begin or
/// its end.
void WrapInFutureBlock(Records& records, size_t place, Dice& dice) {
  const auto run = RunFrom(records, place, dice);
  Insert(records, place + run.size(), {Record{xlsb::BrtFRTEnd}});
  Insert(records, place, {Record{xlsb::BrtFRTBegin}.U32(dice.OneOf(kProductVersions))});
}

void MutateOrder(Records& records, size_t place, Dice& dice) {
  const auto run = RunFrom(records, place, dice);
  const auto remove = [&] {
    records.erase(records.begin() + place, records.begin() + place + run.size());
  };
  const auto insertAnywhere = [&] { Insert(records, dice.Below(records.size() + 1), run); };
  dice.DoOneOf({
      remove,
      insertAnywhere,
      [&] { remove(), insertAnywhere(); },
      [&] { Insert(records, place, run); },
      [&] {
        if (place + 1 < records.size()) std::swap(records[place], records[place + 1]);
      },
      // The part ends inside every block that is open there.
      [&] { records.resize(place + 1); },
  });
}

}  // namespace

void MutateRecords(Records& records, Dice& dice) {
  const auto place = PickRecord(records, dice);
  auto& record = records[place];
  if (!dice.OneIn(3)) return MutateBody(record.body, dice);
  if (!dice.OneIn(3)) return MutateOrder(records, place, dice);
  dice.DoOneOf({
      [&] { record.body.resize(dice.Below(record.body.size() + 1)); },
      // Records of a kind have neighbouring numbers and similar fields.
      [&] { record.type += dice.Below(7) - std::min<size_t>(record.type, 3); },
      [&] {
        Insert(records, place, {Record{u16(dice.Below(kRecordTypeCount)), record.body}});
      },
      [&] { WrapInFutureBlock(records, place, dice); },
  });
}

void SpliceRecords(Records& records, const Records& donor, Dice& dice) {
  const auto first = PickRecord(donor, dice);
  // A record means most behind the kind that it followed in the donor.
  const auto predecessor = std::find_if(records.begin(), records.end(), [&](const Record& record) {
    return first > 0 && record.type == donor[first - 1].type;
  });
  const auto place =
      predecessor == records.end() ? dice.Below(records.size()) : predecessor - records.begin() + 1;
  Insert(records, place, RunFrom(donor, first, dice));
}

}  // namespace fuzz
