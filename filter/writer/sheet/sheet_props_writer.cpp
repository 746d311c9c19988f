/*
 * Writes a sheet's properties record, the protection of the sheet and of its ranges, and its
 * custom properties, from the sheet in target_ to target_.out. Custom properties take two steps:
 * WriteCustomPropertyParts stores the values as parts and leaves names and relationship ids in
 * customProperties_, from which WriteCustomPropertyRecords then writes the records. Both kinds of
 * protection go through WriteLock, which is handed the functions that write their differing
 * fields.
 */
#include "filter/writer/sheet/sheet_props_writer.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/protection_hash.h"
#include "filter/core/biff12/sheet_protection_layout.h"
#include "filter/core/biff12/sheet_view_layout.h"
#include "platform/security_descriptor.h"
#include "sdk/package_parts.h"
#include "sdk/styles.h"

namespace xlsb {
namespace {

void WriteSwitchWords(KXlsbRecordWriter& out, const SheetProtection& protection,
                      const std::vector<u32>& kept) {
  for (size_t i = 0; i < std::size(kProtectionFields); ++i) {
    // The file may have given fewer words than there are fields: with 3 kept words, fields 0 to 2
    // merge with them and the rest come from the model alone. One word per field is written either
    // way.
    const auto word = i < kept.size() ? std::optional(kept[i]) : std::nullopt;
    out.U32(KeepUnowned(word, kSwitchOn.Mask(), kSwitchOn.If(protection.*kProtectionFields[i])));
  }
}

void WriteSwitches(KXlsbRecordWriter& out, const SheetProtection& protection) {
  WriteSwitchWords(out, protection, protection.wordsAsRead);
}

void WriteHashedSwitches(KXlsbRecordWriter& out, const SheetProtection& protection) {
  WriteSwitchWords(out, protection, protection.hashedWordsAsRead);
}

void WriteRangeFields(KXlsbRecordWriter& out, const ProtectedRange& range) {
  out.Ranges(range.ranges)
      .WriteXLWideString(range.title)
      .WriteU32Blob(SecurityDescriptorFromText(range.securityDescriptor));
}

/// A hashed password has a record of its own, which is followed by the one that older readers know.
template <class Lock>
void WriteLock(KXlsbRecordWriter& out, const Lock& lock, RecordType hashedType,
               RecordType legacyType, void (*writeFields)(KXlsbRecordWriter&, const Lock&),
               void (*writeHashedFields)(KXlsbRecordWriter&, const Lock&)) {
  if (lock.hash.IsUsable()) {
    // The fields sit between the spin count and the hash, so writeHashedFields must leave the
    // record open.
    writeHashedFields(out.BeginRecord(hashedType).U32(lock.hash.spinCount), lock);
    EncodeProtectionHash(out, lock.hash);
    out.EndRecord();
  }
  // Written with or without a hashed record above, so a lock yields one or two records.
  writeFields(out.BeginRecord(legacyType).U16(lock.legacyHash), lock);
  out.EndRecord();
}

}  // namespace

void KSheetPropsWriter::WriteSheetProps() const {
  using namespace ws_prop;
  constexpr u32 kFlagsOfNewSheet = kPublish.Mask() | kEvaluateConditionalFormats.Mask();
  const auto& sheet = target_.sheet;
  const auto& properties = sheet.Get<ISheetProperties>().Properties();
  const bool fitToPages = sheet.Get<IPageSetup>().Settings().fitToPages;
  // An automatic colour that the host made means no colour; one that the file named, the palette's
  // background, is written as it was.
  const auto& read = properties.tabColor;
  const auto tabColor = read.kind == ColorKind::Automatic && !read.IsAsRead() ? XlsbColor{} : read;
  // Without flags from a file the word starts from kFlagsOfNewSheet. The fit-to-pages bit comes
  // from the page setup, not from the sheet's properties.
  const auto flags = KeepUnowned(properties.flagsAsRead.value_or(kFlagsOfNewSheet),
                                 MaskOf(kFlags) | kFitToPages.Mask(),
                                 EncodeFlags(properties, kFlags) | kFitToPages.If(fitToPages));
  const auto& codeName = sheet.CodeName();
  // The code name is written as absent only if the file had none and it is still empty; otherwise
  // an empty name goes out as an empty string.
  target_.out.BeginRecord(BrtWsProp)
      .U16(kFlagWord.In(flags))
      .U8(kFlagByte.In(flags))
      .Write(EncodeColor(tabColor, sheet.Book().Get<IStyles>()))
      .I32(properties.syncRow)
      .I32(properties.syncColumn)
      .WriteXLOptionalWideString(properties.absentCodeNameAsRead && codeName.empty()
                                     ? std::nullopt
                                     : std::optional(codeName))
      .EndRecord();
}

void KSheetPropsWriter::WriteSheetProtection() const {
  // Without the record a reader takes the sheet as unlocked.
  const auto& protection = target_.sheet.Get<ISheetProtection>().Protection();
  const bool absent = target_.sheet.Get<ISheetProperties>().Properties().absentRecords.protection;
  // Both conditions are needed: protection set since reading must be written though the file had
  // no record.
  if (absent && protection == SheetProtection{}) return;
  WriteLock(target_.out, protection, BrtSheetProtectionIso, BrtSheetProtection, WriteSwitches,
            WriteHashedSwitches);
}

void KSheetPropsWriter::WriteRangeProtection() const {
  for (const auto& range : target_.sheet.Get<ISheetProtection>().ProtectedRanges()) {
    WriteLock(target_.out, range, BrtRangeProtectionIso, BrtRangeProtection, WriteRangeFields,
              WriteRangeFields);
  }
}

void KSheetPropsWriter::WriteCustomPropertyParts() {
  for (const auto& [name, value] : target_.sheet.Get<ICustomSheetProperties>().All()) {
    auto& part = target_.part.AddCustomPropertiePart();
    part.Persist(value);
    // Entries are appended, so a second call would add the parts again and double the records.
    customProperties_.push_back({name, target_.part.IdOf(part)});
  }
}

void KSheetPropsWriter::WriteCustomPropertyRecords() const {
  for (const auto& [name, relationshipId] : customProperties_) {
    target_.out.BeginRecord(BrtBigName)
        .WriteXLWideString(name)
        .WriteXLNullableWideString(relationshipId)
        .EndRecord();
  }
}

}  // namespace xlsb
