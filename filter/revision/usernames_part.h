// The part that lists who has a shared workbook open.
#pragma once

#include "filter/revision/part_handler.h"
#include "sdk/change_history.h"

namespace xlsb {

// Passes the records on as they come: BrtBeginUsers opens the list, each BrtUsr adds a user and
// BrtEOF closes it. Nothing is stored here, so a part that breaks off has already given its sink
// some users.
class KRevisionUsernamesPartHandler : public KXlsbPartBaseHandler<KRevisionUsernamesPartHandler> {
 public:
  explicit KRevisionUsernamesPartHandler(IUserSink& sink) : sink_(sink) {}

  static const auto& GetRecordMap() {
    static constexpr auto kHandlers = MakeHandlerMap<KRevisionUsernamesPartHandler>({
        {BrtBeginUsers, &KRevisionUsernamesPartHandler::OnBrtBeginUsers},
        {BrtUsr, &KRevisionUsernamesPartHandler::OnBrtUsr},
        {BrtEOF, &KRevisionUsernamesPartHandler::OnBrtEOF},
    });
    return kHandlers;
  }

 private:
  void OnBrtBeginUsers(FieldCursor) { sink_.BeginUsers(); }
  void OnBrtUsr(FieldCursor fields);
  // Tied to the end record alone; a part without one gives no EndUsers.
  void OnBrtEOF(FieldCursor) { sink_.EndUsers(); }

  IUserSink& sink_;
};

class KUsernamesPartWriter {
 public:
  /// The list is borrowed.
  explicit KUsernamesPartWriter(std::span<const SharedUser> users) : users_(users) {}

  // Writes the users in the order of the list and ends with BrtEOF, on which the handler above
  // relies.
  void Write(IStream& target) const;

 private:
  std::span<const SharedUser> users_;
};

}  // namespace xlsb
