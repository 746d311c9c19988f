#include "driver/commands.h"
#include "driver/session.h"

namespace driver {
namespace {

void Resave(const Arguments& arguments) {
  Session session;
  session.Open(arguments[0]);
  session.Save(arguments[1]);
}

}  // namespace

const Command kResave{"resave",
                      "Open a workbook and save it; an encrypted file stays encrypted",
                      {{"IN", "The workbook"}, {"OUT", "Where to save it; may be IN"}},
                      Resave};

}  // namespace driver
