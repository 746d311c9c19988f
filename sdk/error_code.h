#pragma once

#include "platform/types.h"

/// The error values of cells and formulas.
enum class ErrorCode : u8 {
  /// What a file's unknown code becomes.
  Unknown = 0,
  Null = 1,
  DivideByZero = 2,
  Value = 3,
  Ref = 4,
  Name = 5,
  Number = 6,
  NotAvailable = 7,
  GettingData = 8,
  Spill = 9,
  Connect = 10,
  Blocked = 11,
  DataType = 12,
  Field = 13,
  Calc = 14,
  Suspended = 16,
};
