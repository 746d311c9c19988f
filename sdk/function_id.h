#pragma once

#include "platform/types.h"

/// The host's number of a function. Only those that need special care have a name here.
enum class FunctionId : u16 {
  Choose = 46,
  If = 123,
  Sum = 247,
  /// The functions that once came with the Analysis ToolPak lie between these.
  FirstToolPak = 401,
  LastToolPak = 481,
  Single = 508,
  AnchorArray = 509,
  Let = 524,
  Lambda = 525,
  TrimLeading = 550,
  TrimTrailing = 551,
  TrimBoth = 552,
};
