// The commands of the program; each has a source file of its own.
#pragma once

#include <string>
#include <vector>

namespace driver {

struct Parameter {
  const char* name;
  const char* description;
  bool optional = false;
};

/// The values of the parameters, in their order; those left out are missing at the end.
using Arguments = std::vector<std::string>;

struct Command {
  const char* name;
  const char* description;
  std::vector<Parameter> parameters;

  /// A failure is thrown as an exception whose text is the line for the user.
  void (*run)(const Arguments& arguments);
};

extern const Command kSample;
extern const Command kShow;
extern const Command kResave;
extern const Command kFetch;
extern const Command kPivotRecords;
extern const Command kHistory;

inline constexpr const Command* kCommands[] = {
    &kSample, &kShow, &kResave, &kFetch, &kPivotRecords, &kHistory,
};

}  // namespace driver
