// BErr: the byte that stands for an error value.
#pragma once

#include "platform/mapping.h"
#include "sdk/error_code.h"

namespace xlsb {
namespace berr {

inline constexpr u8 kValue = 0x0F;
inline constexpr u8 kNotAvailable = 0x2A;
inline constexpr u8 kGettingData = 0x2B;

inline constexpr auto kCodes = MakeMapping<u8, ErrorCode>({
    {0x00, ErrorCode::Null},
    {0x07, ErrorCode::DivideByZero},
    {kValue, ErrorCode::Value},
    {0x17, ErrorCode::Ref},
    {0x1D, ErrorCode::Name},
    {0x24, ErrorCode::Number},
    {kNotAvailable, ErrorCode::NotAvailable},
    {kGettingData, ErrorCode::NotAvailable},
    // Errors newer than the format, which only a rich value tells from #VALUE!.
    {kValue, ErrorCode::Spill},
    {kValue, ErrorCode::Field},
    {kValue, ErrorCode::Calc},
});

}  // namespace berr

constexpr ErrorCode MapBiffErrorToHostError(u8 bErr) {
  return berr::kCodes.Forward(bErr).value_or(ErrorCode::Unknown);
}

constexpr u8 ErrorToBErr(ErrorCode code) {
  return berr::kCodes.Backward(code).value_or(berr::kNotAvailable);
}

}  // namespace xlsb
