// BErr, the byte that stands for an error value.
#pragma once

#include "platform/mapping.h"
#include "sdk/error_code.h"

namespace xlsb {

inline constexpr u8 kBErrValue = 0x0F;
inline constexpr u8 kBErrNotAvailable = 0x2A;
inline constexpr u8 kBErrGettingData = 0x2B;

// Spill, Field and Calc have no byte of their own and share 0x0F with Value, so once saved they
// can't be told from it.
inline constexpr auto kBErrCodes = MakeMapping<u8, ErrorCode>({
    {0x00, ErrorCode::Null},
    {0x07, ErrorCode::DivideByZero},
    {kBErrValue, ErrorCode::Value},
    {0x17, ErrorCode::Ref},
    {0x1D, ErrorCode::Name},
    {0x24, ErrorCode::Number},
    {kBErrNotAvailable, ErrorCode::NotAvailable},
    {kBErrGettingData, ErrorCode::NotAvailable},
    {kBErrValue, ErrorCode::Spill},
    {kBErrValue, ErrorCode::Field},
    {kBErrValue, ErrorCode::Calc},
});

constexpr ErrorCode MapBiffErrorToHostError(u8 bErr) {
  return kBErrCodes.Forward(bErr).value_or(ErrorCode::Unknown);
}

// A code without a row, such as Unknown, goes out as 0x2A: a byte 0x30 is read as Unknown and
// saved as 0x2A.
constexpr u8 ErrorToBErr(ErrorCode code) {
  return kBErrCodes.Backward(code).value_or(kBErrNotAvailable);
}

}  // namespace xlsb
