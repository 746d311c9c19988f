// The password data of a protection record: hash, salt and algorithm name. The spin count that
// belongs to it stands earlier in the record.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/record_writer.h"
#include "sdk/protection_hash.h"

namespace xlsb {

/// Gives the empty value unless the data is whole and usable.
IsoProtectionHash DecodeProtectionHash(FieldCursor& fields, i32 spinCount);

/// The empty value is written as no bytes and an absent name.
void EncodeProtectionHash(KXlsbRecordWriter& out, const IsoProtectionHash& password);

/// The spin count field, which is 0 for the empty value.
inline u32 SpinCountOf(const IsoProtectionHash& password) {
  return password.IsUsable() ? static_cast<u32>(password.spinCount) : 0;
}

}  // namespace xlsb
