/*
 * Converts the password fields of a protection record to and from the model, where both directions
 * must keep the order of hash, salt and algorithm name.
 */
#include "filter/core/biff12/protection_hash.h"

namespace xlsb {
namespace {

Bytes ReadBlob(FieldCursor& fields) {
  const auto bytes = fields.Take(fields.U32());
  // Copies the bytes, so the result does not depend on the record's buffer.
  return {bytes.begin(), bytes.end()};
}

}  // namespace

IsoProtectionHash DecodeProtectionHash(FieldCursor& fields, i32 spinCount) {
  IsoProtectionHash password;
  password.spinCount = spinCount;
  password.hash = ReadBlob(fields);
  password.salt = ReadBlob(fields);
  password.algorithm = fields.ReadXLWideString();
  // One check after the last field covers an overrun in any of the three.
  return password.IsUsable() && !fields.Overran() ? password : IsoProtectionHash{};
}

void EncodeProtectionHash(KXlsbRecordWriter& out, const IsoProtectionHash& password) {
  out.WriteU32Blob(password.hash)
      .WriteU32Blob(password.salt)
      .WriteXLNullableWideString(password.algorithm);
}

}  // namespace xlsb
