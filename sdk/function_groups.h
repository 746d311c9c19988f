// How the functions that macros define are offered to the user.
#pragma once

#include "sdk/service.h"

struct ArgumentDescription {
  u32 argument = 0;
  WStr text;

  friend bool operator==(const ArgumentDescription&, const ArgumentDescription&) = default;
};

struct FunctionDescription {
  WStr function;
  std::vector<ArgumentDescription> arguments;

  friend bool operator==(const FunctionDescription&, const FunctionDescription&) = default;
};

class IFunctionGroups : public Service<BookService::FunctionGroups> {
 public:
  /// The number of groups that every book has before its own: as the opened file says, else the
  /// host's. A function's group counts from there.
  virtual u8 BuiltinGroupCount() const = 0;
  virtual void SetBuiltinGroupCount(u8 count) = 0;

  /// Whether a save lists the groups: a book that has its own, or whose file listed them.
  virtual bool ListsGroups() const = 0;

  /// The names of the book's own groups, in the order they were added.
  virtual std::span<const WStr> Groups() const = 0;
  virtual void AddGroup(WStrView name) = 0;

  virtual std::span<const FunctionDescription> Descriptions() const = 0;
  virtual void AddDescription(const FunctionDescription& description) = 0;
};
