/*
 * Opens one workbook and saves it under a second name, which may be its own.
 */
#include <filesystem>

#include "driver/commands.h"
#include "driver/session.h"

namespace driver {
namespace {

void Resave(const Arguments& arguments) {
  const auto& in = arguments[0];
  const auto& out = arguments[1];
  // Receives the error when OUT does not exist yet; equivalent then returns false instead of
  // throwing, and the intent is Read.
  std::error_code noSuchFile;
  Session session;
  session.Open(in,
               std::filesystem::equivalent(in, out, noSuchFile) ? Intent::Replace : Intent::Read);
  session.Save(out);
}

}  // namespace

const Command kResave{"resave",
                      "Open a workbook and save it; an encrypted file stays encrypted",
                      {{"IN", "The workbook"}, {"OUT", "Where to save it; may be IN"}},
                      Resave};

}  // namespace driver
