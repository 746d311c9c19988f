#pragma once

#include <stdexcept>

#include "platform/result.h"

namespace driver {

enum class Activity { Reading, Saving };

/// Its text is the line that the user sees: the file, and what is wrong with it.
class Failure : public std::runtime_error {
 public:
  Failure(const std::string& file, const std::string& cause)
      : std::runtime_error(file + ": " + cause) {}
  Failure(const std::string& file, HRESULT result, Activity activity = Activity::Reading);

  static Failure NoSuchSheet(const std::string& file, WStrView name);
};

}  // namespace driver
