/*
 * Gathers the protection of a sheet and its protected ranges, and gives them to ISheetProtection
 * in HandOver. Worksheets and chart sheets share the two functions that read a legacy or a hashed
 * record, and differ only in the list of switches passed in. Both kinds fill the same protection,
 * each with its own hash and its own copy of the words. A protected range may also come twice, and
 * is then joined into one entry by title and cells. HandOver moves the ranges out, so it belongs
 * after the last record and is called once.
 */
#include "filter/reader/sheet_protection_reader.h"

#include "filter/core/biff12/protection_hash.h"
#include "filter/core/biff12/ranges.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/sheet_protection_layout.h"
#include "platform/bits.h"
#include "platform/security_descriptor.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

/// The fields that both range records have. None without cells, or with any off the grid.
std::optional<ProtectedRange> ReadProtectedRange(FieldCursor& fields) {
  auto cells = ReadHostRanges(fields);
  if (!cells || cells->empty()) return std::nullopt;
  ProtectedRange range;
  range.ranges = std::move(*cells);
  range.title = fields.ReadXLWideString();
  // The descriptor is preceded by its length in bytes, which the inner read takes first.
  range.securityDescriptor = SecurityDescriptorToText(fields.Take(fields.U32()));
  return range;
}

}  // namespace

bool KSheetProtectionReader::Offer() {
  using Self = KSheetProtectionReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtSheetProtection, &Self::OnBrtSheetProtection},
      {BrtSheetProtectionIso, &Self::OnBrtSheetProtectionIso},
      {BrtCsProtection, &Self::OnBrtCsProtection},
      {BrtCsProtectionIso, &Self::OnBrtCsProtectionIso},
      {BrtRangeProtection, &Self::OnBrtRangeProtection},
      {BrtRangeProtectionIso, &Self::OnBrtRangeProtectionIso},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

void KSheetProtectionReader::HandOver() {
  // A sheet without a record of its protection is left as the host makes it, with no service of
  // its own.
  if (!read_ && ranges_.empty()) return;
  auto& protection = source_.sheet.Get<ISheetProtection>();
  if (read_) protection.SetProtection(protection_);
  for (auto& range : ranges_) protection.AddProtectedRange(std::move(range));
}

void KSheetProtectionReader::OnBrtSheetProtection(FieldCursor fields) {
  ReadLegacyProtection(fields, kProtectionFields);
}

void KSheetProtectionReader::OnBrtSheetProtectionIso(FieldCursor fields) {
  ReadHashedProtection(fields, kProtectionFields);
}

void KSheetProtectionReader::OnBrtCsProtection(FieldCursor fields) {
  ReadLegacyProtection(fields, kChartProtectionFields);
}

void KSheetProtectionReader::OnBrtCsProtectionIso(FieldCursor fields) {
  ReadHashedProtection(fields, kChartProtectionFields);
}

void KSheetProtectionReader::ReadLegacyProtection(FieldCursor fields, Switches switches) {
  // The hash and one 32-bit word for each switch must fit: three switches would need 2 + 3 * 4 =
  // 14 bytes. A shorter record changes nothing, not even read_.
  if (fields.Left() < sizeof(u16) + switches.size() * sizeof(u32)) return;
  protection_.legacyHash = fields.U16();
  MapProtectionFlags(fields, switches, protection_.wordsAsRead);
}

void KSheetProtectionReader::ReadHashedProtection(FieldCursor fields, Switches switches) {
  if (fields.Left() < sizeof(i32) + switches.size() * sizeof(u32)) return;
  // The spin count stands before the switches and the rest of the hash after them, so it is held
  // until then. MapProtectionFlags takes the cursor by reference to leave it where the hash goes
  // on.
  const auto spinCount = fields.I32();
  MapProtectionFlags(fields, switches, protection_.hashedWordsAsRead);
  protection_.hash = DecodeProtectionHash(fields, spinCount);
}

void KSheetProtectionReader::MapProtectionFlags(FieldCursor& fields, Switches switches,
                                                std::vector<u32>& words) {
  read_ = true;
  // A repeated record of the same kind replaces the words instead of adding to them. The switches
  // themselves are shared by both kinds, so the record read last decides them.
  words.clear();
  for (const auto member : switches) {
    const auto word = fields.U32();
    protection_.*member = kSwitchOn.In(word);
    words.push_back(word);
  }
}

void KSheetProtectionReader::OnBrtRangeProtection(FieldCursor fields) {
  const auto legacyHash = fields.U16();
  auto range = ReadProtectedRange(fields);
  if (!range) return;
  // A hashed range is told again for older readers, right after it or after all the hashed ones.
  if (const auto hashed = awaitingLegacy_.find(range->title); hashed != awaitingLegacy_.end()) {
    auto& earlier = ranges_[hashed->second];
    // The title alone is not enough: with other cells the record becomes a range of its own. On a
    // match only the legacy hash is taken over, and the entry is erased so that it is matched
    // once.
    if (earlier.ranges == range->ranges) {
      earlier.legacyHash = legacyHash;
      awaitingLegacy_.erase(hashed);
      return;
    }
  }
  range->legacyHash = legacyHash;
  ranges_.push_back(std::move(*range));
}

void KSheetProtectionReader::OnBrtRangeProtectionIso(FieldCursor fields) {
  const auto spinCount = fields.I32();
  auto range = ReadProtectedRange(fields);
  if (!range) return;
  range->hash = DecodeProtectionHash(fields, spinCount);
  // The size before the push is the index that the range is about to get. An index stays valid
  // while the vector grows, and the title must be copied before the range is moved.
  awaitingLegacy_.emplace(range->title, ranges_.size());
  ranges_.push_back(std::move(*range));
}

}  // namespace xlsb
