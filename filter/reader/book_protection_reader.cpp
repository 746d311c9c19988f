/*
 * Collects the workbook's protection and file sharing records and passes the result to the host's
 * IBookProtection. Records go through Offer one at a time, and HandOver follows once they have all
 * been offered, since only then is it known which password forms the file has. Questions to the
 * user go through UserAgrees, and a failed answer stops the import by throwing.
 */
#include "filter/reader/book_protection_reader.h"

#include "filter/core/biff12/protection_hash.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/workbook_layout.h"
#include "filter/core/import_context.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {

bool KBookProtectionReader::Offer(const KXlsbRecordReader& records) {
  static constexpr auto kHandlers = MakeHandlerMap<KBookProtectionReader>({
      {BrtBookProtection, &KBookProtectionReader::OnBrtBookProtection},
      {BrtBookProtectionIso, &KBookProtectionReader::OnBrtBookProtectionIso},
      {BrtFileSharing, &KBookProtectionReader::OnBrtFileSharing},
      {BrtFileSharingIso, &KBookProtectionReader::OnBrtFileSharingIso},
  });
  return kHandlers.Dispatch(*this, records);
}

// OnBrtFileSharing sets writeReserved for any nonzero verifier, even if the user did not agree and
// sharing_.verifier was left alone. Testing that flag drops the hash in this case too, so the user
// is not asked a second time.
void KBookProtectionReader::HandOver() {
  // Where a file has a password in both forms, the verifier holds.
  if (sharing_.writeReserved) sharing_.hash = {};
  if (protection_.verifier != 0) protection_.hash = {};
  if (protection_.revisionsVerifier != 0) protection_.revisionsHash = {};

  auto& host = context_.Book().Get<IBookProtection>();
  host.SetSharing(sharing_);
  if (sharing_.hash.IsUsable()) AskForHashedPassword(host);
  host.SetProtection(protection_);
}

void KBookProtectionReader::OnBrtBookProtection(FieldCursor fields) {
  protection_.verifier = fields.U16();
  protection_.revisionsVerifier = fields.U16();
  TakeLocks(fields.U16());
}

void KBookProtectionReader::OnBrtBookProtectionIso(FieldCursor fields) {
  // Both spin counts stand ahead of the locks and the two hashes, so they are held until their
  // hash is decoded.
  const auto spinCount = fields.I32();
  const auto revisionsSpinCount = fields.I32();
  TakeLocks(fields.U16());
  protection_.hash = DecodeProtectionHash(fields, spinCount);
  protection_.revisionsHash = DecodeProtectionHash(fields, revisionsSpinCount);
}

void KBookProtectionReader::OnBrtFileSharing(FieldCursor fields) {
  const auto readOnlyRecommended = fields.U16();
  const auto verifier = fields.U16();
  if (readOnlyRecommended != 0) RecommendReadOnly(readOnlyRecommended);
  // A zero verifier means no reservation: the words 1 and 0 raise only the read-only question.
  if (verifier == 0) return;

  sharing_.writeReserved = true;
  VARIANT value = verifier;
  if (UserAgrees(FilterEvent::WriteReservation, &value)) sharing_.verifier = verifier;
}

void KBookProtectionReader::OnBrtFileSharingIso(FieldCursor fields) {
  const auto spinCount = fields.I32();
  const auto readOnlyRecommended = fields.U16();
  // Read for its effect on the cursor, as the hash begins after this string.
  fields.ReadXLWideString();  // who made the reservation
  sharing_.hash = DecodeProtectionHash(fields, spinCount);
  if (readOnlyRecommended != 0) RecommendReadOnly(readOnlyRecommended);
}

void KBookProtectionReader::TakeLocks(u16 flags) {
  using namespace book_protection;
  // The presence of a protection record is what counts, even with no lock bit set. If both records
  // occur, the later one's locks remain.
  protection_.isProtected = true;
  protection_.flagsAsRead = flags;
  protection_.lockStructure = kLockStructure.In(flags);
  protection_.lockWindows = kLockWindows.In(flags);
  protection_.lockRevisions = kLockRevisions.In(flags);
}

void KBookProtectionReader::RecommendReadOnly(u16 word) {
  // Both sharing records may carry the recommendation; the user is asked once, and the first word
  // is kept.
  if (sharing_.readOnlyRecommended) return;
  sharing_.readOnlyRecommended = true;
  sharing_.readOnlyRecommendedAsRead = word;
  sharing_.openedReadOnly = UserAgrees(FilterEvent::ReadOnlyRecommended);
}

// The host checks the user's password against the hash that it has just been given. A reservation
// that stays without a verifier is one that the user could not lift.
void KBookProtectionReader::AskForHashedPassword(IBookProtection& host) {
  sharing_.writeReserved = true;
  // The host must hold the hash and the reservation before the event fires, as the check is made
  // against them.
  host.SetSharing(sharing_);
  VARIANT value = static_cast<Interface*>(&host);
  if (UserAgrees(FilterEvent::WriteReservation, &value)) {
    const auto& checked = host.Sharing();
    // After a yes, the reservation lasts only if the host now reports one with a verifier.
    // Otherwise it is lifted, and the SetSharing below tells the host.
    sharing_.writeReserved = checked.writeReserved && checked.verifier != 0;
    if (sharing_.writeReserved) sharing_.verifier = checked.verifier;
  }
  host.SetSharing(sharing_);
}

bool KBookProtectionReader::UserAgrees(FilterEvent question, VARIANT* value) const {
  auto* notify = context_.Notify();
  // With nobody to ask, the answer is no: a recommended book is not marked as opened read-only,
  // and a reservation stays without its verifier.
  const auto answer = notify ? notify->FireEvent(question, 0, value) : S_FALSE;
  if (Failed(answer)) Throw(kCancelled);
  return answer == S_OK;
}

}  // namespace xlsb
