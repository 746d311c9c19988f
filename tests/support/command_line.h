// Runs the built program as a user would.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/types.h"

namespace test {

struct CommandResult {
  int status = 0;
  std::string output;
  std::string errors;
};

/// Runs xlsbhost from beside the filter module, with the password in its environment if one is
/// given. A program that does not exit by itself has the status -1.
CommandResult RunCommand(std::initializer_list<WStrView> arguments, const char* password = nullptr);

}  // namespace test
