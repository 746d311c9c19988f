/*
 * Reads and writes the list of users, with one BrtUsr record for each that holds an id, a GUID, a
 * date and a name in that order.
 */
#include "filter/revision/usernames_part.h"

#include "filter/core/biff12/record_writer.h"
#include "filter/revision/revision_fields.h"

namespace xlsb {

void KRevisionUsernamesPartHandler::OnBrtUsr(FieldCursor fields) {
  if (fields.Left() < rr_user::kSize) return;
  // Braces evaluate their items from left to right, which the cursor needs: in a plain argument
  // list the reads could run in another order.
  sink_.AddUser({fields.U32(), fields.Guid(), ReadXlsbDateTime(fields), fields.ReadXLWideString()});
}

void KUsernamesPartWriter::Write(IStream& target) const {
  KXlsbRecordWriter out(target);
  out.BeginRecord(BrtCUsr).U16(users_.size()).EndRecord();
  out.WriteEmptyRecord(BrtBeginUsers);
  for (const auto& user : users_) {
    out.BeginRecord(BrtUsr)
        .U32(user.id)
        .Guid(user.header)
        .Write(DateToXlsbDateTime(user.date))
        .WriteXLWideString(user.name)
        .EndRecord();
  }
  out.WriteEmptyRecord(BrtEOF);
  out.Finish();
}

}  // namespace xlsb
